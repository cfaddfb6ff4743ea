// Readable names for the cases of parameterised tests, made from the text
// that describes each case: its ASCII words in CamelCase
// ("balance: the name first" becomes "BalanceTheNameFirst").
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <string_view>

namespace morivane::test {

inline std::string caseName(std::string_view what, std::size_t index) {
    std::string name;
    bool wordStart = true;
    for (const unsigned char ch : what) {
        if (ch < 0x80 && std::isalnum(ch)) {
            name += static_cast<char>(wordStart ? std::toupper(ch) : ch);
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return name.empty() ? "Case" + std::to_string(index) : name;
}

// For INSTANTIATE_TEST_SUITE_P over cases with a `what`. Cases told apart
// only by their Japanese words get a number: the names of one suite are made
// in order, from index 0.
struct ByWhat {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        static std::set<std::string> taken;
        if (info.index == 0) taken.clear();
        const std::string base = caseName(info.param.what, info.index);
        std::string name = base;
        for (int n = 2; !taken.insert(name).second; ++n) name = base + std::to_string(n);
        return name;
    }
};

}  // namespace morivane::test
