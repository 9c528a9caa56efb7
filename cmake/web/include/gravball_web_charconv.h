// The float overloads of std::to_chars and std::from_chars, which Emscripten's libc++
// lacks (it has only the integer ones). The web build includes this header before every
// source file; the desktop builds use their library's own.
//
// to_chars gives the shortest text that reads back to the same float, in fixed or
// scientific notation, whichever is shorter (fixed on a tie), as the standard's
// overload without a format does. from_chars reads what strtof reads in the "C" locale,
// but, like the standard's, no leading space, no '+' sign and no hexadecimal form.
#pragma once

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) {
  char text[48];
  int digitsWanted = 1;
  for (; digitsWanted < 9; ++digitsWanted) {
    std::snprintf(text, sizeof text, "%.*e", digitsWanted - 1, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  std::snprintf(text, sizeof text, "%.*e", digitsWanted - 1, static_cast<double>(value));
  std::string out;
  if (value != value || value - value != 0) {
    out = text;  // nan or inf, as printf spells them
  } else {
    // text is [-]d[.ddd]e[+-]xx: take the sign, the digits and the exponent apart.
    const char* p = text;
    std::string sign;
    if (*p == '-') sign = "-", ++p;
    std::string digits;
    for (; *p && *p != 'e'; ++p)
      if (*p != '.') digits += *p;
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = static_cast<int>(digits.size());
    std::string scientific = sign + digits.substr(0, 1);
    if (n > 1) scientific += "." + digits.substr(1);
    char exp[8];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    scientific += exp;
    std::string fixed = sign;
    if (exponent < 0) {
      fixed += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (exponent + 1 >= n) {
      // A whole number: fixed notation spells every digit of its exact value, as printf does.
      char whole[48];
      std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value < 0 ? -value : value));
      fixed += whole;
    } else {
      fixed += digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
               digits.substr(static_cast<size_t>(exponent + 1));
    }
    if (digits == "0") fixed = sign + "0";
    out = fixed.size() <= scientific.size() ? fixed : scientific;
  }
  if (static_cast<size_t>(last - first) < out.size()) return {last, errc::value_too_large};
  std::memcpy(first, out.data(), out.size());
  return {first + out.size(), errc()};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  std::string text(first, last);
  const char* s = text.c_str();
  const char* body = *s == '-' ? s + 1 : s;
  if (*body == '\0' || *body == '+' || *body == ' ' || *body == '\t' || *body == '\n' || *body == '\r' ||
      *body == '\v' || *body == '\f' || (body[0] == '0' && (body[1] == 'x' || body[1] == 'X')))
    return {first, errc::invalid_argument};
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(s, &end);
  if (end == s) return {first, errc::invalid_argument};
  const char* stop = first + (end - s);
  // strtof reports ERANGE for subnormal results too, which are floats all the same.
  if (errno == ERANGE && (v == 0 || v - v != 0)) return {stop, errc::result_out_of_range};
  value = v;
  return {stop, errc()};
}

}  // namespace std
