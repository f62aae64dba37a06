/*
 * Defines the two name tables whose sizes tool_names.h fixes. A list longer than its count fails
 * to compile, while a shorter one leaves the remaining entries as null pointers.
 */
#include "core/tool_names.h"

namespace core {

// A name's position is its index in the table, so inserting a name moves every later name's index.
const char* const kToolNames[kToolNameCount] = {
    "CC51",         "LK51",          "HX51",        "AM51",       "CCXA",         "AMXA",
    "ODB",          "LKXA",          "AM51 to AMXA", "HX16",      "CC251",        "AM251",
    "LK251",        "AMMC",          "CCMC",        "LKMC",       "R2P",          "OPTOROM",
    "AMSTC",        "LKSTC",         "HXSTARC",     "AMST6",      "CCST6",        "LKST6",
    "HXST6",        "LIBMGR51",      "LIBMGRXA",    "LIBMGRST6",  "LIBMGRSTARC",  "LIBMGRMX",
    "LIBMGRSTC",    "CodePacker51",  "CodePackerXA", "AMMX",      "CCMX",         "LKMX",
    "AXE",          "CXE",           "CodePackerXE", "LXE",       "XELOADER",     "CCPP51",
    "LIBMGRX80",    "AMST5",         "CCST5",       "LKST5",      "LIBMGRST5",    "HXST5",
    "CodePackerST5", "CCST7",        "AMST7",       "LKST7",      "HXST7",        "CodePackerST7",
};

// The same rule applies here: entries keep their positions, so new names go at the end.
const char* const kTargetNames[kTargetNameCount] = {
    "80C51", "XA", "80C251", "ZudarEriro", "Starc", "ST6", "80C51MX", "XE8000", "ST5", "ST7",
    "Generic",
};

}  // namespace core
