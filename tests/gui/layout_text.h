// Layout text for the GUI tests: a control's elements wrapped as a layout file holds them.
#pragma once

#include <string>

inline std::string Ctrl(const std::string& body) {
    return "<ctrl>" + body + "</ctrl>";
}
inline std::string Ctrls(const std::string& body) {
    return "<ctrls>" + body + "</ctrls>";
}
