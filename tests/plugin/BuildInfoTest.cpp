#include "processor/BuildInfo.h"

#include <gtest/gtest.h>

TEST(BuildInfo, TextsHaveTheirExactFormats)
{
    const auto digest = quill::getSourceDigest();
    ASSERT_EQ(digest.length(), 64);
    EXPECT_TRUE(digest.containsOnly("0123456789abcdef"));

    EXPECT_EQ(quill::getBuildVersionText(), "0.4.1, build 3");
    EXPECT_EQ(quill::getBuildInformationText(),
              "RIZURozori PLINTH\nVersion: 0.4.1\nBuild: 3\nChannel: beta\nSource SHA-256: " + digest);
}
