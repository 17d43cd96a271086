#pragma once
// What a list workspace shows, row by row. The rows must show what the
// lesson's list holds: a view that missed one of the list's changes fails
// here, wherever a test reads a workspace.
#include <gtest/gtest.h>

#include <QListWidget>
#include <string>
#include <vector>

#include "core/text.h"
#include "ui/screens/list_workspace.h"

namespace vxtest {

inline std::vector<std::string> shownItems(const ListWorkspace* w) {
    std::vector<std::string> rows;
    if (!w) return rows;
    for (int i = 0; i < w->list()->count(); ++i) rows.push_back(vx::fromQt(w->list()->item(i)->text()));
    EXPECT_EQ(rows, w->items().texts()) << "the rows of " << w->windowTitle().toStdString()
                                        << " do not show its list";
    return rows;
}

}  // namespace vxtest
