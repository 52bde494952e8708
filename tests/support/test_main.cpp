// The main of every test binary: GoogleTest with the suite's assert handler installed.
#include <gtest/gtest.h>

#include "tests/support/asserts.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    sundral::test::InstallTestAssertHandler();
    return RUN_ALL_TESTS();
}
