// The two data files read outside the scene loader, the material library and
// the level catalogue: text that is not JSON, or values out of range, give
// one message with the file and the place, and never an escaping exception.
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "app/GameScene.h"
#include "content/MaterialLibrary.h"

namespace {

using ::testing::HasSubstr;

using DataFiles = EngineTest;

// LoadText takes the text and a name to put in its messages, so no file is needed here.
TEST_F(DataFiles, BrokenMaterialLibrariesSayWhereAndWhat) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The cases fail at different depths. The first two stop the parser: a brace after a comma at
    // column 20, and 1e400, too large even for a double, at column 48 where the number begins.
    // 1e300 and 1e39 are valid doubles, so they parse, but exceed a float's maximum of about
    // 3.4e38; the message then names the entry and the field. The last is valid JSON of the wrong
    // shape.
    const Case cases[] = {
        {"{\"materials\": [\n  {\"name\": \"Steel\",}\n]}",
         "m.json: not valid JSON at line 2, column 20: syntax error"},
        {"{\"materials\": [{\"name\": \"Steel\", \"glossiness\": 1e400}]}",
         "m.json: not valid JSON at line 1, column 48: number overflow parsing '1e400'"},
        {"{\"materials\": [{\"name\": \"Steel\", \"glossiness\": 1e300}]}",
         "m.json: /materials/0: field \"glossiness\" of material: 1e+300 is out of the range of a "
         "float"},
        {"{\"materials\": [{\"name\": \"Steel\", \"color\": [1, 1e39, 1]}]}",
         "m.json: /materials/0: field \"color\" of material: [1]: 1e+39 is out of the range of a "
         "float"},
        {"[]", "m.json: expected an object with a \"materials\" list"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Content::MaterialLibrary::LoadText(c.text, "m.json", error)) << c.text;
        // Only a part of the message is compared, so the parser's own wording after "syntax error"
        // may vary.
        EXPECT_THAT(error, HasSubstr(c.message)) << c.text;
    }
}

// ReadCatalogue opens the file itself, below the folder given to GameContent, so each case is
// written to disk first.
TEST_F(DataFiles, BrokenCataloguesSayWhereAndWhat) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "breakin-catalogue-test";
    fs::create_directories(dir / "levels");
    struct Case {
        const char* text;
        const char* message;
    };
    // In the first case a comma is missing, and column 22 is the closing quote of the unexpected
    // second string. The place in the last case counts from zero: /levels/1 is the second entry,
    // the number 3.
    const Case cases[] = {
        {"{\"levels\": [\"levels/level01.json\"\n \"levels/level02.json\"]}",
         "levels/catalogue.json: not valid JSON at line 2, column 22: syntax error"},
        {"{\"levels\": [1e999]}",
         "levels/catalogue.json: not valid JSON at line 1, column 13: "
         "number overflow parsing '1e999'"},
        {"{\"levels\": [\"levels/level01.json\", 3]}",
         "levels/catalogue.json: /levels/1: expected a file name"},
    };
    for (const Case& c : cases) {
        // Mode "w" empties the file, so nothing of a longer earlier case remains. It is closed
        // before the read so that the buffered text is on disk.
        FILE* f = std::fopen((dir / "levels" / "catalogue.json").string().c_str(), "w");
        std::fputs(c.text, f);
        std::fclose(f);
        app::GameContent content(dir.string());
        std::vector<std::string> files;
        std::string error;
        // EXPECT rather than ASSERT, so a failing case neither hides the later ones nor skips the
        // removal of the folder.
        EXPECT_FALSE(content.ReadCatalogue(files, error)) << c.text;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.text;
    }
    fs::remove_all(dir);
}

}  // namespace
