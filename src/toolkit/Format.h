#pragma once
// The composite formats our labels are written in: "{0} fps", "{0:D2}m:{1:D2}s", "{0}.{1}", and
// the numeric pattern "0" / "00" of pre-formatted numbers.
#include <string>
#include <vector>

namespace Orvik {

// {i} takes args[i]; {i:Dn} pads an integer argument with zeros to n digits. "{{" and "}}" are
// braces. A placeholder with no argument stays as written.
std::string formatComposite(const std::string& format, const std::vector<std::string>& args);
// Each '0' of the pattern is a digit place (the number pads to that many); other characters are
// kept. A pattern without '0' is taken as "0".
std::string formatNumber(int value, const std::string& pattern);

}  // namespace Orvik
