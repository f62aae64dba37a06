/*
 * Builds the text and box tables from texts.def and boxes.def and looks rows up by their enum. A
 * box row's text column is turned into that text's English id through TextId_ constants made from
 * texts.def, with None giving 0.
 */
#include "core/message_catalogue.h"

#include <cstdlib>

namespace core {

namespace {
constexpr unsigned Ok = plat::kMbOk, OkCancel = plat::kMbOkCancel, YesNo = plat::kMbYesNo;
constexpr unsigned NoIcon = 0, Exclamation = plat::kMbIconExclamation, Stop = plat::kMbIconStop,
                   Information = plat::kMbIconInformation;
[[maybe_unused]] constexpr int AnswerOk = plat::kIdOk, AnswerCancel = plat::kIdCancel,
                               AnswerYes = plat::kIdYes, AnswerNo = plat::kIdNo;
constexpr unsigned TextIdNone = 0;
constexpr unsigned Question = plat::kMbIconQuestion;
}  // namespace

const TextRow kTextRows[] = {
#define TEXT(name, id, args) {Text::name, #name, id, args},
#include "core/texts.def"
#undef TEXT
};
const std::size_t kTextRowCount = sizeof kTextRows / sizeof kTextRows[0];

// A box whose text column is None pastes TextId_None, which becomes 0, the id of a literal text.
#define TextId_None TextIdNone
#define BOX(name, text, buttons, icon, owner, caption, answer)                     \
  {Box::name,        #name,           TextId_##text,           buttons | icon, \
   BoxOwner::owner,  BoxCaption::caption, Answer##answer},
#define TEXT(name, id, args) constexpr unsigned TextId_##name = id;
namespace {
#include "core/texts.def"
}  // namespace
#undef TEXT
const BoxRow kBoxRows[] = {
#include "core/boxes.def"
};
#undef BOX
#undef TextId_None
const std::size_t kBoxRowCount = sizeof kBoxRows / sizeof kBoxRows[0];

// Text values are English ids, not positions, so the row is searched for.
const TextRow& RowOf(Text text) {
  for (const TextRow& r : kTextRows)
    if (r.text == text) return r;
  std::abort();  // every Text has its row: the enum is made from the same list
}

// Box values count up in boxes.def order, the same order as kBoxRows, so the value is the index.
const BoxRow& RowOf(Box box) { return kBoxRows[static_cast<unsigned>(box)]; }

}  // namespace core
