// Little-endian bytes of the files and packets the game writes (tapes,
// network messages): a growing writer, and a bounded reader that never
// reads past its end and keeps the first reason it failed for.
#ifndef KORVADEL_BYTE_IO_H
#define KORVADEL_BYTE_IO_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input.h"

struct byte_writer {
    std::vector<unsigned char> out;
    void u8(unsigned v) { out.push_back((unsigned char)v); }
    void u16(unsigned v)
    {
        u8(v & 0xff);
        u8((v >> 8) & 0xff);
    }
    void u32(uint32_t v)
    {
        for (int i = 0; i < 4; i++)
            u8((v >> (8 * i)) & 0xff);
    }
    void u64(uint64_t v)
    {
        for (int i = 0; i < 8; i++)
            u8((unsigned)((v >> (8 * i)) & 0xff));
    }
    // One length byte, then the characters (at most 255 of them).
    void text(const std::string &s)
    {
        size_t n = s.size() > 255 ? 255 : s.size();
        u8((unsigned)n);
        out.insert(out.end(), s.begin(), s.begin() + (long)n);
    }
    void record(const input_record &r)
    {
        u8(r.dir);
        u8(r.use);
        u8(r.item);
    }
};

struct byte_reader {
    const unsigned char *p;
    size_t n;
    size_t at = 0;
    const char *why = nullptr;  // the first failure, or null

    bool failed() const { return why != nullptr; }
    size_t left() const { return n - at; }
    void fail(const char *reason)
    {
        if (why == nullptr)
            why = reason;
    }
    // 1 when k more bytes are there; else the read fails as truncated.
    bool take(size_t k)
    {
        if (why != nullptr)
            return false;
        if (n - at < k) {
            fail("truncated");
            return false;
        }
        return true;
    }
    unsigned u8()
    {
        if (!take(1))
            return 0;
        return p[at++];
    }
    unsigned u16()
    {
        unsigned lo = u8();
        return lo | (u8() << 8);
    }
    uint32_t u32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; i++)
            v |= (uint32_t)u8() << (8 * i);
        return v;
    }
    uint64_t u64()
    {
        uint64_t v = 0;
        for (int i = 0; i < 8; i++)
            v |= (uint64_t)u8() << (8 * i);
        return v;
    }
    // A length byte and that many characters; a length over max fails
    // with too_long. The characters are the caller's to judge.
    std::string text(size_t max, const char *too_long)
    {
        size_t len = u8();
        if (failed())
            return "";
        if (len > max) {
            fail(too_long);
            return "";
        }
        if (!take(len))
            return "";
        std::string s((const char *)p + at, len);
        at += len;
        return s;
    }
    input_record record()
    {
        input_record r;
        r.dir = (uint8_t)u8();
        r.use = (uint8_t)u8();
        r.item = (uint8_t)u8();
        return r;
    }
};

#endif
