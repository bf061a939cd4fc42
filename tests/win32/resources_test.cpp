// The resources built into Tamsel.exe, read back through the Windows loader
// and decoded field by field.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The programs lie beside the test program.
std::wstring ProgramPath(const wchar_t* program) {
    // With a null module Windows names the running test program itself. The cut falls after the
    // last separator and keeps it; with no separator, npos + 1 is 0 and the bare program name
    // remains.
    wchar_t self[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    return path.substr(0, path.find_last_of(L"\\/") + 1) + program;
}

// The bytes of one resource in exactly that language; empty if absent.
std::string ResourceBytes(HMODULE module, LPCWSTR type, int id, WORD language) {
    const HRSRC found = FindResourceExW(module, type, MAKEINTRESOURCEW(id), language);
    if (found == nullptr) return {};
    const auto* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
    return std::string(data, SizeofResource(module, found));
}

constexpr WORD kFrench = MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH);        // 1036
constexpr WORD kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);  // 1033

class Resources : public testing::Test {
protected:
    static void SetUpTestSuite() {
        module_ = LoadLibraryExW(ProgramPath(L"Tamsel.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    static void TearDownTestSuite() { FreeLibrary(module_); }
    // Checked before each test, not in the suite's set-up: a fatal failure here keeps the test
    // body from running with a null module, which the resource functions would take to mean the
    // test program itself.
    void SetUp() override { ASSERT_NE(module_, nullptr) << "cannot load Tamsel.exe"; }

    static std::string Bytes(LPCWSTR type, int id, WORD language) { return ResourceBytes(module_, type, id, language); }

    // For a type given by number the pointer is the number itself, so it is stored without being
    // followed: an icon arrives as 3. TRUE asks for the next type.
    static BOOL CALLBACK NoteType(HMODULE, LPWSTR type, LONG_PTR list) {
        reinterpret_cast<std::vector<std::uintptr_t>*>(list)->push_back(reinterpret_cast<std::uintptr_t>(type));
        return TRUE;
    }
    static BOOL CALLBACK NoteLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR list) {
        reinterpret_cast<std::vector<WORD>*>(list)->push_back(language);
        return TRUE;
    }

    static inline HMODULE module_ = nullptr;
};

// Reads a resource's little-endian fields in order.
class Reader {
public:
    explicit Reader(std::string bytes) : bytes_(std::move(bytes)) {}
    std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | Byte() << 8); }
    std::uint32_t Dword() { return Word() | static_cast<std::uint32_t>(Word()) << 16; }
    std::int16_t Short() { return static_cast<std::int16_t>(Word()); }
    // Past the end it gives 0 but still counts the step, so that reading a short resource stays
    // within the string and at_ tells how far the reads went beyond it.
    std::uint8_t Byte() {
        return at_ < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at_++]) : (at_++, std::uint8_t{0});
    }
    std::u16string String() {
        std::u16string text;
        // Consumes the closing zero without adding it. The test on at_ drops a unit of which one
        // byte lay past the end, as in a string cut in the middle of a character.
        for (char16_t unit = Word(); unit != 0 && at_ <= bytes_.size(); unit = Word()) text += unit;
        return text;
    }
    // A name or an ordinal: "#128" for an ordinal, the text otherwise.
    std::u16string NameOrOrdinal() {
        // A first word of 0xFFFF announces an ordinal in the next word: FFFF 0080 gives #128.
        // Anything else is text, and a lone zero word, as for an absent menu, gives the empty
        // string.
        if (Peek() != 0xFFFF) return String();
        Word();
        std::u16string ordinal = u"#";
        for (const char digit : std::to_string(Word())) ordinal += static_cast<char16_t>(digit);
        return ordinal;
    }
    // The outer remainder keeps an aligned position where it is: 6 moves on by 2 to 8, while 8
    // would otherwise move by 4. Positions count from base, by default the start of the bytes.
    void AlignTo4(std::size_t base = 0) { at_ += (4 - (at_ - base) % 4) % 4; }
    std::size_t at() const { return at_; }
    void Skip(std::size_t count) { at_ += count; }
    bool AtEnd() const { return at_ >= bytes_.size(); }

private:
    std::uint16_t Peek() const {
        return at_ + 1 < bytes_.size() ? static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes_[at_]) |
                                                                    static_cast<std::uint8_t>(bytes_[at_ + 1]) << 8)
                                       : 0;
    }
    std::string bytes_;
    std::size_t at_ = 0;
};

TEST_F(Resources, HoldExactlyTheDialogTheIconsTheVersionAndTheManifest) {
    std::vector<std::uintptr_t> types;
    // The comparison below is by order as well: a program's resource directory lists numbered
    // types in ascending order, and named ones before them.
    EnumResourceTypesW(module_, NoteType, reinterpret_cast<LONG_PTR>(&types));
    EXPECT_EQ(types, (std::vector<std::uintptr_t>{3, 5, 14, 16, 24}))
        << "icon, dialog, icon group, version, manifest, nothing else (ids, not names)";
}

struct Item {
    std::uint32_t style;
    std::int16_t x, y, cx, cy;
    std::int32_t id;
    std::u16string windowClass, text;
    bool operator==(const Item&) const = default;
};

TEST_F(Resources, Dialog102IsTheExtendedTemplateOfTheTables) {
    Reader dialog(Bytes(RT_DIALOG, 102, kFrench));
    EXPECT_EQ(dialog.Word(), 1u) << "version";
    EXPECT_EQ(dialog.Word(), 0xFFFFu) << "signature";
    EXPECT_EQ(dialog.Dword(), 0u) << "help id";
    EXPECT_EQ(dialog.Dword(), 0x40000u) << "extended style";
    EXPECT_EQ(dialog.Dword(), 0x90C000C8u) << "style";
    const int count = dialog.Word();
    EXPECT_EQ(count, 6);
    EXPECT_EQ(dialog.Short(), 0);
    EXPECT_EQ(dialog.Short(), 0);
    EXPECT_EQ(dialog.Short(), 221);
    EXPECT_EQ(dialog.Short(), 116);
    EXPECT_EQ(dialog.NameOrOrdinal(), u"") << "menu";
    EXPECT_EQ(dialog.NameOrOrdinal(), u"") << "window class";
    EXPECT_EQ(dialog.String(), u"Génération automatique de PDF");
    // The font fields from here to the face name are in the template because the style holds
    // DS_SETFONT, 0x40; without that bit the items would follow the title.
    EXPECT_EQ(dialog.Word(), 8u) << "points";
    EXPECT_EQ(dialog.Word(), 0u) << "weight";
    EXPECT_EQ(dialog.Byte(), 0u) << "italic";
    EXPECT_EQ(dialog.Byte(), 1u) << "character set";
    EXPECT_EQ(dialog.String(), u"MS Shell Dlg");

    std::vector<Item> items;
    for (int i = 0; i < count; ++i) {
        // Each item starts on a multiple of four, counted from the start of the template. The
        // header above ends with the font name at byte 122, so the first item is read from 124.
        dialog.AlignTo4();
        EXPECT_EQ(dialog.Dword(), 0u) << "help id of item " << i;
        EXPECT_EQ(dialog.Dword(), 0u) << "extended style of item " << i;
        Item item;
        item.style = dialog.Dword();
        item.x = dialog.Short();
        item.y = dialog.Short();
        item.cx = dialog.Short();
        item.cy = dialog.Short();
        // The id takes four bytes in the extended template. The labels hold 0xFFFFFFFF, which the
        // cast turns into -1.
        item.id = static_cast<std::int32_t>(dialog.Dword());
        item.windowClass = dialog.NameOrOrdinal();
        item.text = dialog.NameOrOrdinal();
        EXPECT_EQ(dialog.Word(), 0u) << "creation data of item " << i;
        items.push_back(item);
    }
    EXPECT_TRUE(dialog.AtEnd());
    // In template order, which is also the order of the Tab key. Classes #128, #129 and #130 are
    // the system's button, edit and static controls.
    const std::vector<Item> expected{
        {0x50010001, 47, 78, 60, 16, 1, u"#128", u"Générer le PDF"},
        {0x50010000, 125, 78, 50, 16, 2, u"#128", u"Quitter"},
        {0x50810080, 67, 29, 133, 13, 1000, u"#129", u""},
        {0x50810080, 67, 53, 133, 13, 1001, u"#129", u""},
        {0x50020000, 14, 29, 45, 12, -1, u"#130", u"Nom :"},
        {0x50020000, 14, 53, 46, 13, -1, u"#130", u"Prénom :"},
    };
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_TRUE(items[i] == expected[i]) << "item " << i + 1;
}

TEST_F(Resources, IconGroup128HasNineImagesEachWithItsMask) {
    Reader group(Bytes(RT_GROUP_ICON, 128, kFrench));
    EXPECT_EQ(group.Word(), 0u);
    EXPECT_EQ(group.Word(), 1u) << "icons, not cursors";
    ASSERT_EQ(group.Word(), 9u);
    const int sizes[] = {48, 32, 16};
    const int depths[] = {4, 8, 24};
    for (int i = 0; i < 9; ++i) {
        const int size = sizes[i % 3];
        const int bits = depths[i / 3];
        SCOPED_TRACE("image " + std::to_string(i + 1));
        EXPECT_EQ(group.Byte(), size);
        EXPECT_EQ(group.Byte(), size);
        // The count is one byte wide: 16 colours fit, while 256 or more are written as 0.
        EXPECT_EQ(group.Byte(), bits == 4 ? 16 : 0) << "colour count";
        EXPECT_EQ(group.Byte(), 0);
        EXPECT_EQ(group.Word(), 1u) << "planes";
        EXPECT_EQ(group.Word(), bits);
        const std::uint32_t length = group.Dword();
        EXPECT_EQ(group.Word(), i + 1) << "icon id";

        const std::string image = Bytes(RT_ICON, i + 1, kFrench);
        ASSERT_EQ(image.size(), length);
        BITMAPINFOHEADER header;
        std::memcpy(&header, image.data(), sizeof header);
        EXPECT_EQ(header.biWidth, size);
        EXPECT_EQ(header.biHeight, 2 * size) << "colour rows and mask rows";
        EXPECT_EQ(header.biBitCount, bits);
        const auto pixels = static_cast<std::size_t>(size);
        const auto depth = static_cast<std::size_t>(bits);
        // Four bytes for each of 2^depth colours: 64 bytes at 4 bits, 1024 at 8, no table at 24.
        const std::size_t palette = depth <= 8 ? std::size_t{4} << depth : 0;
        // Rows are padded to 32 bits: 16 pixels at 4 bits are 64 bits, thus 8 bytes, and their
        // mask of 16 bits takes 4.
        const std::size_t colourRow = (pixels * depth + 31) / 32 * 4;
        const std::size_t maskRow = (pixels + 31) / 32 * 4;
        // For the 16-pixel image at 4 bits: 40 + 64 + 16 * (8 + 4) = 296 bytes. An exact sum
        // leaves room for no further data.
        EXPECT_EQ(image.size(), sizeof header + palette + pixels * (colourRow + maskRow));
    }
}

// One block of a version resource: its key, its value, its children.
struct VersionBlock {
    std::u16string key;
    std::string value;  // raw bytes
    std::vector<VersionBlock> children;
};

// Reads the block at the given offset, then its children by recursion. The whole resource is
// passed down with absolute offsets because padding counts from the start of the resource, not of
// the block.
VersionBlock ParseVersionBlock(const std::string& bytes, std::size_t at) {
    Reader reader(bytes);
    reader.Skip(at);
    const std::size_t length = reader.Word();
    const std::size_t valueLength = reader.Word();
    const bool text = reader.Word() == 1;
    VersionBlock block;
    block.key = reader.String();
    reader.AlignTo4();
    const std::size_t valueBytes = text ? 2 * valueLength : valueLength;
    block.value = bytes.substr(reader.at(), valueBytes);
    reader.Skip(valueBytes);
    reader.AlignTo4();
    // The length covers the header, key, value and children but not the padding behind the block,
    // so a block without children ends the loop at once.
    while (reader.at() < at + length) {
        const std::size_t childAt = reader.at();
        block.children.push_back(ParseVersionBlock(bytes, childAt));
        // The recursive call gives back no end position, so a second reader takes the child's
        // length from its first word. That length leaves out the padding, hence the alignment
        // before the next sibling.
        Reader child(bytes);
        child.Skip(childAt);
        reader.Skip(child.Word());
        reader.AlignTo4();
    }
    return block;
}

std::u16string AsText(const std::string& value) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
        // The casts to unsigned keep a byte such as 0xE9 from being widened as a negative char,
        // whose sign bits would overwrite the high byte of the character.
        const char16_t unit =
            static_cast<char16_t>(static_cast<std::uint8_t>(value[i]) | static_cast<std::uint8_t>(value[i + 1]) << 8);
        if (unit == 0) break;
        text += unit;
    }
    return text;
}

TEST_F(Resources, VersionBlockHasTheFixedPartTheFrenchStringsAndTheTranslation) {
    const std::string bytes = Bytes(RT_VERSION, 1, kFrench);
    ASSERT_FALSE(bytes.empty());
    const VersionBlock root = ParseVersionBlock(bytes, 0);
    EXPECT_EQ(root.key, u"VS_VERSION_INFO");
    ASSERT_EQ(root.value.size(), sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO fixed;
    std::memcpy(&fixed, root.value.data(), sizeof fixed);
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed.dwFileVersionLS, 0x00000001u);
    EXPECT_EQ(fixed.dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed.dwProductVersionLS, 0x00000001u);
    EXPECT_EQ(fixed.dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(fixed.dwFileFlags, 0u);
    EXPECT_EQ(fixed.dwFileOS, 4u) << "VOS__WINDOWS32";
    EXPECT_EQ(fixed.dwFileType, 1u) << "VFT_APP";
    EXPECT_EQ(fixed.dwFileSubtype, 0u);
    EXPECT_EQ(fixed.dwFileDateMS, 0u);
    EXPECT_EQ(fixed.dwFileDateLS, 0u);

    ASSERT_EQ(root.children.size(), 2u);
    const VersionBlock& strings = root.children[0];
    EXPECT_EQ(strings.key, u"StringFileInfo");
    ASSERT_EQ(strings.children.size(), 1u);
    // Language 0x040C and code page 0x04E4, which is 1252, as eight hexadecimal digits. The
    // translation checked at the end must name the same pair, since programs build this key from
    // it.
    EXPECT_EQ(strings.children[0].key, u"040c04e4");
    std::vector<std::u16string> keys;
    std::vector<std::u16string> values;
    for (const VersionBlock& entry : strings.children[0].children) {
        keys.push_back(entry.key);
        values.push_back(AsText(entry.value));
    }
    EXPECT_EQ(keys,
              (std::vector<std::u16string>{u"CompanyName", u"FileDescription", u"FileVersion", u"InternalName",
                                           u"LegalCopyright", u"OriginalFilename", u"ProductName", u"ProductVersion"}));
    // The indexes below rest on the order of keys just checked; that check lets the test go on, so
    // the count is required before indexing.
    ASSERT_EQ(values.size(), 8u);
    EXPECT_EQ(values[2], u"1.0.0.1");
    EXPECT_EQ(values[3], u"Tamsel.exe");
    EXPECT_EQ(values[5], u"Tamsel.exe");
    EXPECT_EQ(values[7], u"1.0.0.1");
    for (const std::u16string& value : values) EXPECT_FALSE(value.empty());

    const VersionBlock& variables = root.children[1];
    EXPECT_EQ(variables.key, u"VarFileInfo");
    ASSERT_EQ(variables.children.size(), 1u);
    EXPECT_EQ(variables.children[0].key, u"Translation");
    EXPECT_EQ(variables.children[0].value, std::string("\x0C\x04\xE4\x04", 4)) << "0x040C, 0x04E4";
}

TEST_F(Resources, ManifestAsksForNothingAndNamesNoAssembly) {
    EXPECT_TRUE(Bytes(RT_MANIFEST, 1, kFrench).empty()) << "the manifest is the one resource in English";
    const std::string manifest = Bytes(RT_MANIFEST, 1, kEnglish);
    // Also guards the loop below: in an empty manifest nothing would be found and each absence
    // would pass.
    EXPECT_NE(manifest.find("manifestVersion=\"1.0\""), std::string::npos) << manifest;
    for (const char* absent : {"assemblyIdentity", "dependency", "trustInfo", "requestedExecutionLevel"}) {
        EXPECT_EQ(manifest.find(absent), std::string::npos) << absent;
    }
}

TEST_F(Resources, EverythingElseIsFrench) {
    for (const auto& [type, id] : std::vector<std::pair<LPCWSTR, int>>{
             {RT_DIALOG, 102}, {RT_GROUP_ICON, 128}, {RT_VERSION, 1}, {RT_ICON, 1}, {RT_ICON, 9}}) {
        std::vector<WORD> languages;
        EnumResourceLanguagesW(module_, type, MAKEINTRESOURCEW(id), NoteLanguage,
                               reinterpret_cast<LONG_PTR>(&languages));
        // A second language beside French fails too, since the whole list is compared.
        EXPECT_EQ(languages, std::vector<WORD>{kFrench})
            << "resource type " << reinterpret_cast<std::uintptr_t>(type) << " id " << id;
    }
}

// TamselListe.exe: the dialog program's icon, a version block of its own and
// the common controls of version 6.
class ListWindowResources : public testing::Test {
protected:
    // Both programs are loaded before either is checked. A fatal failure here skips the test body
    // but not TearDown, which therefore frees whichever handle is set.
    void SetUp() override {
        program_ = LoadLibraryExW(ProgramPath(L"TamselListe.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        dialogProgram_ = LoadLibraryExW(ProgramPath(L"Tamsel.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(program_, nullptr) << "cannot load TamselListe.exe";
        ASSERT_NE(dialogProgram_, nullptr) << "cannot load Tamsel.exe";
    }
    void TearDown() override {
        if (program_ != nullptr) FreeLibrary(program_);
        if (dialogProgram_ != nullptr) FreeLibrary(dialogProgram_);
    }
    HMODULE program_ = nullptr;
    HMODULE dialogProgram_ = nullptr;
};

TEST_F(ListWindowResources, ShareTheIconAndNameTheirOwnProgramInFrench) {
    const std::string icons = ResourceBytes(program_, RT_GROUP_ICON, 128, kFrench);
    // Without this, an icon group missing from both programs would compare equal.
    ASSERT_FALSE(icons.empty());
    EXPECT_EQ(icons, ResourceBytes(dialogProgram_, RT_GROUP_ICON, 128, kFrench));
    for (int image = 1; image <= 9; ++image) {
        EXPECT_EQ(ResourceBytes(program_, RT_ICON, image, kFrench),
                  ResourceBytes(dialogProgram_, RT_ICON, image, kFrench))
            << "image " << image;
    }

    const VersionBlock root = ParseVersionBlock(ResourceBytes(program_, RT_VERSION, 1, kFrench), 0);
    ASSERT_EQ(root.children.size(), 2u);
    ASSERT_EQ(root.children[0].children.size(), 1u);
    const VersionBlock& strings = root.children[0].children[0];
    EXPECT_EQ(strings.key, u"040c04e4");
    std::vector<std::pair<std::u16string, std::u16string>> entries;
    for (const VersionBlock& entry : strings.children) entries.emplace_back(entry.key, AsText(entry.value));
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_EQ(entries[2], (std::pair<std::u16string, std::u16string>{u"FileVersion", u"1.0.0.1"}));
    EXPECT_EQ(entries[3], (std::pair<std::u16string, std::u16string>{u"InternalName", u"TamselListe.exe"}));
    EXPECT_EQ(entries[5], (std::pair<std::u16string, std::u16string>{u"OriginalFilename", u"TamselListe.exe"}));
    EXPECT_EQ(entries[1].second, u"Tamsel — liste : les diplômes de toute une liste en PDF");
    EXPECT_EQ(root.children[1].children[0].value, std::string("\x0C\x04\xE4\x04", 4)) << "0x040C, 0x04E4";

    // Unlike the dialog program's manifest, this one must name an assembly. The search wants name
    // and version side by side with one blank between.
    const std::string manifest = ResourceBytes(program_, RT_MANIFEST, 1, kEnglish);
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos)
        << manifest;
}

}  // namespace
