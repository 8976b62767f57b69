#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/SharedLibrary.h"

using namespace eng;

namespace {

// cos is libm's alone: looked up through libc's handle (whose dependencies are only the loader) it is
// not found, so binding it shows the second file is searched as well.
TEST(SharedLibrary, BindsEachNameFromWhicheverFileHasIt) {
    SharedLibrary library("C runtime", {"libc.so.6", "libm.so.6"});
    decltype(&::strlen) length = nullptr;
    double (*cosine)(double) = nullptr;
    library.Bind(length, "strlen");
    library.Bind(cosine, "cos");
    ASSERT_TRUE(library.loaded()) << library.error();
    EXPECT_EQ(library.error(), "");
    ASSERT_TRUE(length && cosine);
    EXPECT_EQ(length("dalgona"), 7u);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
}

// What the loaders log is the first failure, whatever was bound or missed after it.
TEST(SharedLibrary, KeepsTheFirstFailureAsItsError) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::vector<const char*> binds;  // in this order
        std::string error;               // the text, or its start when it ends in ": "
        bool strlenBound;
    };
    const Case cases[] = {
        {"a missing function",
         {"libc.so.6"},
         {"dalgona_absent_a", "strlen", "dalgona_absent_b"},
         "Runtime lacks dalgona_absent_a",
         true},
        {"a missing file first",
         {"libdalgona-absent.so.0", "libc.so.6"},
         {"strlen"},
         "Runtime cannot be loaded: ",
         false},
        // The file that opened is let go as well: a library in part binds nothing.
        {"a missing file after one that opened",
         {"libc.so.6", "libdalgona-absent.so.0"},
         {"strlen"},
         "Runtime cannot be loaded: ",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SharedLibrary library("Runtime", c.files);
        void* bound = nullptr;
        for (const char* name : c.binds) {
            void* function = nullptr;
            library.Bind(function, name);
            if (std::strcmp(name, "strlen") == 0) bound = function;
        }
        EXPECT_FALSE(library.loaded());
        if (c.error.ends_with(": ")) {
            EXPECT_TRUE(library.error().starts_with(c.error)) << library.error();
            EXPECT_NE(library.error().find("libdalgona-absent.so.0"), std::string::npos) << library.error();
        } else {
            EXPECT_EQ(library.error(), c.error);
        }
        EXPECT_EQ(bound != nullptr, c.strlenBound);
    }
}

}  // namespace
