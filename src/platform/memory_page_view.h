// A page's controls held in memory: unattended runs walk the pages through
// it, and native tests read what a page put on screen.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace plat {

class MemoryPageView final : public PageView {
 public:
  struct Control {
    std::string text;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    std::size_t limit = 0;  // 0: none set
    std::vector<std::string> lines;
    std::string url;  // link controls
  };

  explicit MemoryPageView(WindowId window = 0) : window_(window) {}

  WindowId window() override { return window_; }
  void setCaption(const std::string& text) override { caption = text; }
  void setText(int id, const std::string& text) override;
  std::string text(int id, std::size_t size) override;
  void setLimit(int id, std::size_t chars) override { controls[id].limit = chars; }
  void show(int id, bool visible) override { controls[id].visible = visible; }
  void enable(int id, bool enabled) override { controls[id].enabled = enabled; }
  void check(int id, bool on) override { controls[id].checked = on; }
  bool isChecked(int id) override { return controls[id].checked; }
  void addListLine(int id, const std::string& line) override { controls[id].lines.push_back(line); }
  void focus(int id) override { focused = id; }
  void addLink(int id, int atId, const std::string& text, const std::string& url) override;
  void setLinkUrl(int id, const std::string& url) override { controls[id].url = url; }
  void end(int result) override {
    ended = true;
    endResult = result;
  }

  // What a user types: the edit keeps at most its limit, as an edit control does.
  void type(int id, const std::string& text);
  const Control& at(int id) { return controls[id]; }

  std::string caption;
  std::map<int, Control> controls;
  int focused = 0;
  bool ended = false;
  int endResult = 0;

 private:
  WindowId window_;
};

}  // namespace plat
