/*
 * Fills in the in-memory page view's calls that cut or place text; each reaches its control
 * through the map, creating it when missing.
 */
#include "platform/memory_page_view.h"

namespace plat {

void MemoryPageView::setText(int id, const std::string& text) { controls[id].text = text; }

std::string MemoryPageView::text(int id, std::size_t size) {
  if (size == 0) return {};
  const std::string& t = controls[id].text;
  // Keeps size - 1 characters for the terminator: size 4 gives "abc" of "abcd".
  return t.substr(0, size - 1);
}

void MemoryPageView::addLink(int id, int atId, const std::string& text, const std::string& url) {
  Control& link = controls[id];
  link.text = text;
  link.url = url;
  link.visible = true;
  (void)controls[atId];  // the place it takes
}

void MemoryPageView::type(int id, const std::string& text) {
  Control& c = controls[id];
  c.text = c.limit && text.size() > c.limit ? text.substr(0, c.limit) : text;
}

}  // namespace plat
