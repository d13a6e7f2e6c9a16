// The resource section the front end adds to the Windows engine: a written
// section holds the tree the system's resource lookup walks, and a damaged
// engine file is refused with a message instead of being read out of bounds
// or written out short.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <unistd.h>
#include "pe_resources.h"

namespace {

typedef std::vector<uint8_t> Bytes;

uint32_t Rd32(const Bytes& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}
uint16_t Rd16(const Bytes& b, size_t at) { return (uint16_t)(b[at] | b[at + 1] << 8); }
void Wr32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
}
void Wr16(Bytes& b, size_t at, uint16_t v) { b[at] = (uint8_t)v; b[at + 1] = (uint8_t)(v >> 8); }

// Offsets in the small engine below.
enum { NT = 0x40, COFF = NT + 4, OPT = COFF + 20, TABLE = OPT + 240 };

// A PE32+ file with one code section, as the linker lays one out: headers
// in the first 0x400 bytes, the section's 0x200 bytes after them.
Bytes SmallEngine() {
    Bytes pe(0x600, 0);
    pe[0] = 'M';
    pe[1] = 'Z';
    Wr32(pe, 0x3C, NT);
    memcpy(&pe[NT], "PE\0\0", 4);
    Wr16(pe, COFF, 0x8664);
    Wr16(pe, COFF + 2, 1);          // sections
    Wr16(pe, COFF + 16, 240);       // optional header size
    Wr16(pe, OPT, 0x20B);
    Wr32(pe, OPT + 32, 0x1000);     // section alignment
    Wr32(pe, OPT + 36, 0x200);      // file alignment
    Wr32(pe, OPT + 56, 0x2000);     // size of image
    Wr32(pe, OPT + 60, 0x400);      // size of headers
    Wr32(pe, OPT + 108, 16);        // data directories
    memcpy(&pe[TABLE], ".text\0\0\0", 8);
    Wr32(pe, TABLE + 8, 0x100);     // virtual size
    Wr32(pe, TABLE + 12, 0x1000);   // address
    Wr32(pe, TABLE + 16, 0x200);    // raw size
    Wr32(pe, TABLE + 20, 0x400);    // raw offset
    for (int i = 0; i < 0x100; i++) pe[0x400 + i] = 0xCC;
    return pe;
}

struct TempFiles {
    std::string in, out;
    TempFiles() {
        char a[] = "/tmp/keltra-pe-in-XXXXXX", b[] = "/tmp/keltra-pe-out-XXXXXX";
        int fa = mkstemp(a), fb = mkstemp(b);
        close(fa);
        close(fb);
        in = a;
        out = b;
    }
    ~TempFiles() {
        unlink(in.c_str());
        unlink(out.c_str());
    }
};

void WriteAll(const std::string& path, const Bytes& b) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    fwrite(b.data(), 1, b.size(), f);
    fclose(f);
}

Bytes ReadAll(const std::string& path) {
    Bytes b;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return b;
    int c;
    while ((c = fgetc(f)) != EOF) b.push_back((uint8_t)c);
    fclose(f);
    return b;
}

PeResource Rcdata(const std::string& name, const std::string& data) {
    PeResource r;
    r.type.id = 10;
    r.name.text = name;
    r.data.assign(data.begin(), data.end());
    return r;
}

// The entry of a directory (at dir in the section) whose name is the given
// upper-case text, or whose number is id; the entry's value, or ~0u.
uint32_t Entry(const Bytes& sec, uint32_t dir, const std::string& name, uint32_t id) {
    size_t named = Rd16(sec, dir + 12), numbered = Rd16(sec, dir + 14);
    for (size_t i = 0; i < named + numbered; i++) {
        uint32_t key = Rd32(sec, dir + 16 + 8 * i), value = Rd32(sec, dir + 20 + 8 * i);
        if (i < named) {
            uint32_t at = key & 0x7FFFFFFF;
            std::string text;
            for (size_t c = 0; c < Rd16(sec, at); c++) text += (char)Rd16(sec, at + 2 + 2 * c);
            if (!name.empty() && text == name) return value;
        } else if (name.empty() && key == id) {
            return value;
        }
    }
    return ~0u;
}

// What FindResource(type 10, name) would find in the written file.
std::string FindRcdata(const Bytes& pe, const std::string& name) {
    uint16_t sections = Rd16(pe, COFF + 2);
    size_t s = TABLE + 40 * (sections - 1);
    uint32_t rva = Rd32(pe, s + 12), raw = Rd32(pe, s + 20), size = Rd32(pe, s + 8);
    EXPECT_EQ(Rd32(pe, OPT + 112 + 16), rva);
    Bytes sec(pe.begin() + raw, pe.begin() + raw + size);
    uint32_t names = Entry(sec, 0, "", 10);
    if (names == ~0u) return "<no type>";
    uint32_t langs = Entry(sec, names & 0x7FFFFFFF, name, 0);
    if (langs == ~0u) return "<no name>";
    uint32_t leaf = Rd32(sec, (langs & 0x7FFFFFFF) + 20);
    uint32_t dataRva = Rd32(sec, leaf), dataSize = Rd32(sec, leaf + 4);
    return std::string(sec.begin() + (dataRva - rva), sec.begin() + (dataRva - rva) + dataSize);
}

TEST(PeWriter, WrittenSectionHoldsTheResourcesAndKeepsTheEngine) {
    TempFiles t;
    Bytes engine = SmallEngine();
    WriteAll(t.in, engine);
    std::vector<PeResource> res = {Rcdata("A6F2D1FB", "the program image"), Rcdata("second", "")};
    std::string err;
    ASSERT_TRUE(PeWriteWithResources(t.in, t.out, res, &err)) << err;
    Bytes out = ReadAll(t.out);
    ASSERT_GE(out.size(), engine.size());
    EXPECT_EQ(Rd16(out, COFF + 2), 2);
    EXPECT_EQ(memcmp(&out[TABLE + 40], ".rsrc", 5), 0);
    EXPECT_EQ(Rd32(out, TABLE + 40 + 12), 0x2000u);            // after .text, aligned
    EXPECT_EQ(Rd32(out, TABLE + 40 + 20) % 0x200, 0u);
    EXPECT_GE(Rd32(out, OPT + 56), 0x3000u);                   // the image grew
    EXPECT_TRUE(std::equal(out.begin() + 0x400, out.begin() + 0x600, engine.begin() + 0x400));
    EXPECT_EQ(FindRcdata(out, "A6F2D1FB"), "the program image");
    EXPECT_EQ(FindRcdata(out, "SECOND"), "");
}

TEST(PeWriter, DamagedEngineIsRefused) {
    struct Case {
        const char* what;
        void (*damage)(Bytes&);
        const char* message;
    } cases[] = {
        {"cut short", [](Bytes& b) { b.resize(0x30); }, "not an executable"},
        {"header beyond the end", [](Bytes& b) { Wr32(b, 0x3C, 0xFFFFFFF0u); }, "no PE header"},
        {"header at the very end", [](Bytes& b) { Wr32(b, 0x3C, (uint32_t)b.size() - 4); }, "no PE header"},
        {"32-bit", [](Bytes& b) { Wr16(b, OPT, 0x10B); }, "not a 64-bit executable"},
        {"no alignment", [](Bytes& b) { Wr32(b, OPT + 36, 0); }, "bad optional header"},
        {"alignment of 3", [](Bytes& b) { Wr32(b, OPT + 36, 3); }, "bad optional header"},
        {"alignment of 2 GB", [](Bytes& b) { Wr32(b, OPT + 36, 0x80000000u); }, "bad optional header"},
        {"sections below file alignment",
         [](Bytes& b) { Wr32(b, OPT + 32, 0x100); }, "bad optional header"},
        {"65535 sections", [](Bytes& b) { Wr16(b, COFF + 2, 0xFFFF); }, "no room for another section header"},
        {"headers larger than the file",
         [](Bytes& b) { Wr32(b, OPT + 60, 0xFFFFFFFFu); }, "no room for another section header"},
        {"huge optional header", [](Bytes& b) { Wr16(b, COFF + 16, 0xFFFF); }, "no room for another section header"},
        {"next header slot in use", [](Bytes& b) { b[TABLE + 40] = 'x'; }, "section header slot in use"},
        {"section at the top of memory",
         [](Bytes& b) { Wr32(b, TABLE + 12, 0xFFFFF000u); }, "no room for the resources"},
    };
    for (const Case& c : cases) {
        TempFiles t;
        Bytes pe = SmallEngine();
        c.damage(pe);
        WriteAll(t.in, pe);
        std::string err;
        std::vector<PeResource> res = {Rcdata("A6F2D1FB", "image")};
        EXPECT_FALSE(PeWriteWithResources(t.in, t.out, res, &err)) << c.what;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
    }
}

TEST(PeWriter, MissingEngineIsReported) {
    std::string err;
    EXPECT_FALSE(PeWriteWithResources("/nonexistent/keltra-rt.exe", "/tmp/never-written.exe", {}, &err));
    EXPECT_NE(err.find("cannot read the Windows engine"), std::string::npos) << err;
}

}  // namespace
