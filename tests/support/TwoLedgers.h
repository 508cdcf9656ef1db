#pragma once

#include <gtest/gtest.h>

namespace testing_support {

// A suite over two generated hospitals, one of `Small` patients and one of `Large`, made once for
// the suite: what a save or a report costs on each is compared.
template <typename Hospital, long long Small, long long Large>
class TwoLedgers : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        small = new Hospital(Small);
        large = new Hospital(Large);
    }
    static void TearDownTestSuite()
    {
        delete small;
        delete large;
        small = large = nullptr;
    }
    static inline Hospital *small = nullptr;
    static inline Hospital *large = nullptr;
};

} // namespace testing_support
