#pragma once
// Several pictures of a run side by side in one PNG, for reports.
#include <string>
#include <vector>

namespace backend {

// Lays the PNG files out in rows of `columns`, in order, all at the size of the first, and
// writes the sheet to path. False with the reason; nothing is written then.
bool saveContactSheet(const std::vector<std::string>& pictures, int columns,
                      const std::string& path, std::string& error);

}  // namespace backend
