// The board page shows every stored text as text, never as markup.

#include <string>

#include <gtest/gtest.h>

#include "board/page.h"

namespace {

TEST(BoardPage, EscapesNamesAndDates) {
    board::Entry e;
    e.place = 1;
    e.run = 7;
    e.name = "<script>alert('x')</script>&\"";
    e.date = "<b>";
    const std::string page = board::BoardPage({e}, 1);
    EXPECT_EQ(page.find("<script>"), std::string::npos) << page;
    EXPECT_EQ(page.find("<b>"), std::string::npos) << page;
    EXPECT_NE(page.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;&quot;"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<a href=\"/play/?replay=/api/runs/7/recording\">Watch</a>"),
              std::string::npos);
}

}  // namespace
