// The board page shows every stored text as text, never as markup, and
// links each run to the browser build only when the board serves it.

#include <string>

#include <gtest/gtest.h>

#include "board/page.h"

namespace {

board::Entry Entry(const std::string& name, const std::string& date) {
    board::Entry e;
    e.place = 1;
    // The run number is what the links are built from: 7 here gives /api/runs/7/recording below.
    e.run = 7;
    e.name = name;
    e.date = date;
    return e;
}

TEST(BoardPage, EscapesNamesAndDates) {
    const std::string page =
        board::BoardPage({Entry("<script>alert('x')</script>&\"", "<b>")}, 1, true);
    // This searches the whole page, so the page's own markup may not hold a bare script or b tag
    // either.
    EXPECT_EQ(page.find("<script>"), std::string::npos) << page;
    EXPECT_EQ(page.find("<b>"), std::string::npos) << page;
    // The ampersand must be escaped once only: replacing it after the others would turn &lt; into
    // &amp;lt;.
    EXPECT_NE(page.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;&quot;"),
              std::string::npos)
        << page;
}

TEST(BoardPage, WatchLinksOnlyWhereTheBrowserBuildIsServed) {
    const std::string served = board::BoardPage({Entry("A", "d")}, 1, true);
    EXPECT_NE(served.find("<a href=\"/play/?watch=/api/runs/7/recording\">Watch</a>"),
              std::string::npos)
        << served;
    EXPECT_NE(served.find("<a href=\"/api/runs/7/recording\">Recording</a>"), std::string::npos);
    EXPECT_EQ(served.find("not available"), std::string::npos);

    // The same entry with only the last argument changed. The watch link goes, while the download
    // link stays.
    const std::string bare = board::BoardPage({Entry("A", "d")}, 1, false);
    EXPECT_EQ(bare.find("/play/"), std::string::npos) << bare;
    EXPECT_NE(bare.find("Watching in the browser is not available on this board"),
              std::string::npos)
        << bare;
    EXPECT_NE(bare.find("<a href=\"/api/runs/7/recording\">Recording</a>"), std::string::npos);
}

}  // namespace
