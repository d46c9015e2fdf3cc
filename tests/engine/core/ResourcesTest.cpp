/*
 * Exercises asset loading against real files, written to a temporary content folder for each case.
 * A test world opened on that folder picks assets by the class field in their JSON and by name,
 * and an asset's Load reads its own fields through a JsonReader and may ask the store for further
 * assets. Error cases catch a ContentError and inspect it; its text runs file, JSON pointer,
 * expectation. The later tests skip the world and call the file reader, the parser and JsonReader
 * directly.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/Resources.h"
#include "tests/support/TestWorld.h"

using Testing::TempDir;
using Testing::TestWorld;

namespace Engine::Testing {

// A small asset: a level count and an optional reference to a sibling.
class Tuning : public Asset {
public:
    // Resolving next in here makes loading recursive: b asks the store for a before b itself is
    // finished. A chain that leads back to its start is refused with an error, as the "bad" case
    // further down shows.
    void Load(const JsonReader& json, ResourceStore& store) override {
        _count = json["count"].Int(1, 100);
        // An absent next is allowed and leaves the reference unset, while a name that yields no
        // Tuning is reported at /next.
        if (auto next = json.Optional("next")) {
            _next = store.Load<Tuning>(next->String());
            if (!_next)
                next->Fail("the name of a Tuning asset");
        }
    }
    int Count() const { return _count; }
    Tuning* Next() const { return _next.Get(); }

private:
    int _count = 0;
    Ref<Tuning> _next;
};

// Reads nothing, so a file holding just a class field is valid. It serves as the second class that
// a load of Tuning assets has to leave out.
class Other : public Asset {
public:
    void Load(const JsonReader&, ResourceStore&) override {}
};

}  // namespace Engine::Testing

namespace {

using Engine::Testing::Other;
using Engine::Testing::Tuning;

TEST(Resources, LoadsEveryAssetOfAClassFromEveryFolderInPathOrder) {
    TempDir content;
    content.Write("config/b.json", R"({"class": "Tuning", "count": 2, "next": "a"})");
    content.Write("config/deep/a.json", R"({"class": "Tuning", "count": 1})");
    content.Write("config/c.json", R"({"class": "Other"})");
    TestWorld world({.contentDir = content.Path()});

    // The order goes by path and not by asset name: config/b.json comes before config/deep/a.json,
    // so b is first. c.json belongs to Other and is not counted.
    auto all = Engine::Resources::LoadAll<Tuning>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->Name(), "b");
    EXPECT_EQ(all[1]->Name(), "a");
    EXPECT_EQ(all[0]->Next(), all[1].Get()) << "references resolve to the one shared asset";
    EXPECT_EQ(Engine::Resources::LoadAll<Other>().size(), 1u);
    // A name that no file carries gives an empty result, not an exception.
    EXPECT_FALSE(Engine::Resources::Load<Tuning>("missing"));
}

TEST(Resources, BadContentNamesTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* pointer;
        const char* expected;
    };
    // The pointer "/" stands for the document as a whole. The file is bad.json, so a next of "bad"
    // makes the asset refer to itself. 101 is one past the upper bound, and 1e999 is more than a
    // double can hold.
    const Case cases[] = {
        {R"({"class": "Tuning", "count": 2)", "/", "valid JSON"},
        {R"({"count": 2})", "/class", "missing"},
        {R"({"class": "Tuning", "count": "two"})", "/count", "an integer, found a string"},
        {R"({"class": "Tuning", "count": 101})", "/count", "from 1 to 100"},
        {R"({"class": "Tuning", "count": 1.5})", "/count", "an integer"},
        {R"({"class": "Tuning", "count": 1, "next": "ghost"})", "/next", "the name of a Tuning"},
        {R"({"class": "Tuning", "count": 1, "next": "bad"})", "/",
         "references that do not lead back"},
        {R"({"class": "Tuning", "count": 1, "count": 2})", "/count", "\"count\" is given twice"},
        {R"({"class": "Tuning", "count": 1e999})", "/count", "a number in range, found 1e999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir content;
        const auto file = content.Write("config/bad.json", c.text);
        TestWorld world({.contentDir = content.Path()});
        try {
            (void)Engine::Resources::LoadAll<Tuning>();
            ADD_FAILURE() << "no error";
        } catch (const Engine::ContentError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            // The ": " in front ties the match to the start of the pointer, so that a slash in the
            // file path alone does not satisfy it.
            EXPECT_NE(message.find(std::string(": ") + c.pointer), std::string::npos) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
}

// Shipped files other than assets (fonts) are read whole, and only from inside the content folder.
TEST(Resources, ReadsFilesInsideTheContentFolderOnly) {
    // This file exists but lies outside the content root, so the refusal of its absolute path
    // cannot be put down to a missing file.
    TempDir outside;
    outside.Write("secret.txt", "not content");
    TempDir content;
    content.Write("fonts/Face.ttf", "bytes");
    content.Write("fonts/Empty.ttf", "");
    TestWorld world({.contentDir = content.Path()});
    Engine::ResourceStore& store = world.GetEngine().GetResources();

    const std::vector<unsigned char> face = store.ReadBytes("fonts/Face.ttf");
    EXPECT_EQ(std::string(face.begin(), face.end()), "bytes");
    // An empty file is a valid read of zero bytes, unlike a missing one, which throws.
    EXPECT_TRUE(store.ReadBytes("fonts/Empty.ttf").empty());
    EXPECT_TRUE(store.Contains("fonts/Face.ttf"));

    struct Case {
        std::filesystem::path path;
        std::string named;
        std::string expected;
    };
    // Contains answers false for each of these, where ReadBytes throws. The folder fonts exists
    // but is not a regular file; the last two are refused for the form of the path, one for its
    // ".." part and one for being absolute.
    const Case refused[] = {
        {"fonts/Missing.ttf", "Missing.ttf", "missing or not a regular file"},
        {"fonts", "fonts", "missing or not a regular file"},
        {"../" / outside.Path().filename() / "secret.txt", "secret.txt", "without \"..\""},
        {outside.Path() / "secret.txt", "secret.txt", "not absolute"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.path.string());
        EXPECT_FALSE(store.Contains(c.path));
        try {
            (void)store.ReadBytes(c.path);
            ADD_FAILURE() << "read";
        } catch (const Engine::ContentError& error) {
            EXPECT_NE(error.File().find(c.named), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
                << error.what();
        }
    }
}

TEST(Resources, LoadEveryRefusesAFileOfAnUnknownClassOrOfAnotherClassThanItsName) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;  // "" for no error
    };
    // The misspelt class draws the list of registered classes, in alphabetical order although
    // Tuning is registered first. A file called Tuning.json has to hold that class, and
    // Other.json, written for every case, meets the same rule; one.json matches no class name, so
    // its name sets no such demand.
    const Case cases[] = {
        {"one.json", R"({"class": "Tuning", "count": 3})", ""},
        {"one.json", R"({"class": "Tunning", "count": 3})",
         R"(/class: one of the asset classes "Other", "Tuning", found "Tunning")"},
        {"Tuning.json", R"({"class": "Other"})",
         R"(/class: "Tuning" (the file is named after its class), found "Other")"},
        {"one.json", R"({"class": "Tuning", "count": 0})", "/count: an integer from 1 to 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir content;
        content.Write("config/Other.json", R"({"class": "Other"})");
        const auto file = content.Write(std::string("config/") + c.name, c.text);
        TestWorld world({.contentDir = content.Path()});
        Engine::ResourceStore& store = world.GetEngine().GetResources();
        store.RegisterClass<Tuning>();
        store.RegisterClass<Other>();
        try {
            store.LoadEvery();
            // Reached only when LoadEvery did not throw, so a case that expects an error fails
            // here.
            EXPECT_STREQ(c.expected, "");
            EXPECT_EQ(store.Load<Tuning>("one")->Count(), 3);
        } catch (const Engine::ContentError& error) {
            // rfind from position 0 can match only at the very start, so this asks whether the
            // message begins with the file and the expected text; what follows is not compared.
            EXPECT_EQ(std::string(error.what()).rfind(file.string() + ": " + c.expected, 0), 0u)
                << error.what();
        }
    }
}

TEST(ContentFile, OnlyRegularFilesOfAtMost16MiBAreRead) {
    TempDir dir;
    const auto fits = dir.Write("fits.json", "[]");
    std::filesystem::resize_file(fits, Engine::MaxContentFileBytes);  // zeros: read, not parsed
    EXPECT_EQ(Engine::ReadContentFile(fits).size(), Engine::MaxContentFileBytes);
    const auto large = dir.Write("large.json", "[]");
    // One byte over the limit, which together with the file above pins the bound as inclusive.
    std::filesystem::resize_file(large, Engine::MaxContentFileBytes + 1);
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so a
    // reader that opened it before checking its kind could hang the test.
    const auto pipe = dir.Path() / "pipe.json";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // /dev/zero never reaches an end, so the kind of file has to be settled before reading to the
    // end.
    const std::pair<std::filesystem::path, const char*> refused[] = {
        {"/dev/zero", "a regular file of at most 16 MiB (it is a character device)"},
        {dir.Path(), "a regular file of at most 16 MiB (it is a folder)"},
        {pipe, "a regular file of at most 16 MiB (it is a pipe)"},
        {large, "a regular file of at most 16 MiB (it is larger)"},
        {dir.Path() / "none.json", "a readable file (there is no such file)"},
    };
    for (const auto& [path, expected] : refused) {
        SCOPED_TRACE(path);
        try {
            (void)Engine::ParseJsonFile(path);
            ADD_FAILURE() << "read";
        } catch (const Engine::ContentError& error) {
            // The whole message is compared here: a fault of the file itself has no place inside
            // the document, so its pointer is the root.
            EXPECT_EQ(std::string(error.what()), path.string() + ": /: " + expected);
        }
    }
}

TEST(ContentFile, FaultsTheParserFindsNameTheirPointer) {
    // The innermost of 65 arrays lies inside 64 others, one level past the limit, and its pointer
    // has a 0 for each array around it.
    const std::string deep = std::string(65, '[') + std::string(65, ']');
    // Array items appear in a pointer by their index from zero: the repeated k sits in item 1 of
    // item 1, hence /1/1/k.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"a": {"b": 1, "b": 2}})", R"(/a/b: each key once in an object ("b" is given twice))"},
        {R"([{"k": 1}, [0, {"k": 1, "k": 1}]])", "/1/1/k: each key once"},
        {R"({"list": [1, 2, [3, -1e999]]})", "/list/2/1: a number in range, found -1e999"},
        {deep,
         "/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/"
         "0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0: at most 64 levels"},
        {R"({"a": 1,})", "/: valid JSON (parse error at line 1, column 9"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        try {
            (void)Engine::ParseJsonText(text, "f.json");
            ADD_FAILURE() << "parsed";
        } catch (const Engine::ContentError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("f.json: " + expected, 0), 0u)
                << error.what();
        }
    }
    // Valid text comes back as a document to index: a, item 1, b, item 0 is 2. 1e300 still fits a
    // double, so it passes where -1e999 does not.
    EXPECT_EQ(
        Engine::ParseJsonText(R"({"a": [1, {"b": [2]}], "c": 1e300})", "f.json")["a"][1]["b"][0],
        2);
}

TEST(JsonReader, TypedReadsAndChoices) {
    const nlohmann::json doc = nlohmann::json::parse(
        R"({"mode": "LevelLoop", "list": [1, 2, 3], "flag": true, "a/b": {"x": 0.5}})");
    Engine::JsonReader r(doc, "doc.json");
    // Choice returns the position of the match in the given list, here 0.
    EXPECT_EQ(r["mode"].Choice({"LevelLoop", "LevelRandom"}), 0u);
    EXPECT_EQ(r["list"].Size(), 3u);
    EXPECT_EQ(r["list"].At(2).Int(), 3);
    EXPECT_TRUE(r["flag"].Bool());
    // The slash is part of the key: the reader takes "a/b" as one key and not as a path of two.
    EXPECT_FLOAT_EQ(r["a/b"]["x"].Float(0, 1), 0.5f);
    EXPECT_EQ(r.IntOr("missing", 7), 7);
    try {
        (void)r["a/b"]["x"].Float(1, 2);
        ADD_FAILURE();
    } catch (const Engine::ContentError& e) {
        // JSON Pointer writes a slash within a key as ~1, which keeps the key a/b apart from a b
        // nested in an a.
        EXPECT_EQ(e.Pointer(), "/a~1b/x");
    }
    try {
        (void)r["mode"].Choice({"Template", "Scene"});
        ADD_FAILURE();
    } catch (const Engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(R"(one of "Template", "Scene", found "LevelLoop")"),
                  std::string::npos);
    }
}

}  // namespace
