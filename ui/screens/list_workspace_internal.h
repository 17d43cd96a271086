#pragma once
// Shared by the files that make up the list workspace, and by nothing else.
#include <QIcon>
#include <vector>

class ListWorkspace;

namespace vx {

std::vector<ListWorkspace*>& liveWorkspaces();  // every workspace alive (workspace_moving.cpp)
QIcon moveOutPicture();                         // Remove's picture in the writing notepad (workspace_toolbar.cpp)

}  // namespace vx
