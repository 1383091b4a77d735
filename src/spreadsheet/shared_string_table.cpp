#include "spreadsheet/shared_string_table.h"

#include "spreadsheet/biff_record.h"

#include <algorithm>

namespace spreadsheet::biff {

namespace {

// A record whose data may outgrow one record: the rest goes to CONTINUE records.
class ContinuedRecord {
public:
    ContinuedRecord(std::string& out, std::uint16_t type) : out_(out) { begin(type); }

    std::size_t room() const { return kMaxRecordData - (out_.size() - start_ - 4); }
    std::size_t start() const { return start_; }
    void continueRecord() {
        close();
        begin(record::kContinue);
    }
    void close() {
        const std::size_t length = out_.size() - start_ - 4;
        out_[start_ + 2] = static_cast<char>(length & 0xFF);
        out_[start_ + 3] = static_cast<char>(length >> 8);
    }

private:
    void begin(std::uint16_t type) {
        start_ = out_.size();
        put16(out_, type);
        put16(out_, 0);
    }

    std::string& out_;
    std::size_t start_ = 0;
};

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

} // namespace

std::uint32_t SharedStringTable::reference(const std::string& text) {
    ++references_;
    const auto [entry, added] = indexes_.try_emplace(text, static_cast<std::uint32_t>(texts_.size()));
    if (added)
        texts_.push_back(&entry->first);
    return entry->second;
}

void SharedStringTable::write(std::string& out) const {
    // The index notes where every bucket's first text starts; at most 128 buckets.
    const std::size_t bucketSize = std::max<std::size_t>(8, texts_.size() / 128 + 1);
    std::string index;
    put16(index, static_cast<unsigned>(bucketSize));

    ContinuedRecord sst(out, record::kSst);
    put32(out, references_);
    put32(out, static_cast<std::uint32_t>(texts_.size()));
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        const BiffText text = biffText(*texts_[i]);
        const std::size_t width = text.bytesPerCharacter();
        const unsigned flags = text.compressed ? 0 : 1;
        // A text's header never splits, and carries its first character with it.
        if (sst.room() < 3 + (text.units.empty() ? 0 : width))
            sst.continueRecord();
        if (i % bucketSize == 0) {
            put32(index, static_cast<std::uint32_t>(out.size()));
            put16(index, static_cast<unsigned>(out.size() - sst.start()));
            put16(index, 0);
        }
        put16(out, static_cast<unsigned>(text.units.size()));
        put8(out, flags);
        for (std::size_t done = 0;;) {
            std::size_t count = std::min(text.units.size() - done, sst.room() / width);
            // Keep a surrogate pair in one piece.
            if (count > 0 && done + count < text.units.size() &&
                isHighSurrogate(text.units[done + count - 1]))
                --count;
            putCharacters(out, text, done, count);
            done += count;
            if (done == text.units.size())
                break;
            // The rest of a text continues with a flags byte of its own.
            sst.continueRecord();
            put8(out, flags);
        }
    }
    sst.close();
    putRecord(out, record::kExtSst, index);
}

} // namespace spreadsheet::biff
