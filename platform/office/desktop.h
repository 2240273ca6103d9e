#pragma once
// Handing a finished report or workbook to the user.
#include <string>

namespace office {

// Opens the file in the desktop's default program (the stand-in for a Word or
// Excel window left visible); false when no program takes it.
bool ShowToUser(const std::string& path);

} // namespace office
