#pragma once
// Money labels: digit groups of three split by a single space, whatever the
// device's language ("#,0" with " " as group separator: 1234567 -> 1 234 567).
#include <string>

#include "platform/data/number_format.h"

inline engine::NumberFormatInfo MoneyFormat() { return engine::NumberFormatInfo{" "}; }

inline std::string FormatMoney(long long value, const engine::NumberFormatInfo& nfi) {
  return engine::FormatNumber(value, "#,0", nfi);
}
