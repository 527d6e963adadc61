#include "TableTextWriter.h"

#include <algorithm>
#include <vector>

#include "EngineText.h"
#include "TruthTable.h"

namespace {

// A truth glyph as bytes. Each pair differs in its last byte only (И and Л are
// D0 98 and D0 9B in UTF-8), so switching a cell is a one-byte store.
struct TGlyphBytes {
    std::string_view True, False;
    std::size_t Width() const { return True.size(); }
    char Last(bool value) const { return (value ? True : False).back(); }
};

TGlyphBytes GlyphBytes(TGlyphMode mode, TTextEncoding encoding)
{
    if (mode == TGlyphMode::Digits) return {"1", "0"};
    if (encoding == TTextEncoding::Cp1251) return {"\xC8", "\xCB"};
    return {"\xD0\x98", "\xD0\x9B"};
}

std::string HeaderLine(const TTruthTable& table, char separator, TTextEncoding encoding)
{
    std::string line;
    for (char letter : table.VariableLetters()) {
        line += letter;
        line += separator;
    }
    line += encoding == TTextEncoding::Cp1251 ? ToEngineBytes(table.Expression()) : table.Expression();
    return line;
}

// Bytes of one assignment line, CR LF included.
std::uint64_t RowLength(const TTruthTable& table, const TGlyphBytes& glyphs)
{
    const std::uint64_t cells = table.ColumnCount();
    return cells * glyphs.Width() + (cells - 1) + 2;
}

// A block of 2^k rows fits L2 (4096 rows of the longest line, 82 bytes, are
// 328 KiB) and is big enough that one write(2) per block costs little.
constexpr int kBlockBits = 12;

}  // namespace

std::uint64_t TableTextSize(const TTruthTable& table, TSeparator separator, TTextEncoding encoding)
{
    const TGlyphBytes glyphs = GlyphBytes(table.GlyphMode(), encoding);
    const std::uint64_t rows = table.RowCount() - 1;
    // Every line break belongs to one assignment line but the last, whose
    // break is the header's instead.
    return HeaderLine(table, static_cast<char>(separator), encoding).size() + rows * RowLength(table, glyphs);
}

// The low k digits of a row depend only on its place in a block, and the high
// ones are the same throughout a block and change like a binary counter: about
// two columns per block. So the block is laid out once, and each next one only
// patches the high digits that changed and the result glyph of every line.
void WriteTableText(const TTruthTable& table, TSeparator separator, TTextEncoding encoding, TByteSink& sink)
{
    const char sep = static_cast<char>(separator);
    const TGlyphBytes glyphs = GlyphBytes(table.GlyphMode(), encoding);
    const int n = table.VariableCount();
    const int k = std::min(n, kBlockBits);
    const std::size_t rowsPerBlock = std::size_t{1} << k;
    const std::uint64_t blocks = std::uint64_t{1} << (n - k);
    const std::size_t rowLength = RowLength(table, glyphs);
    const std::size_t cellStride = glyphs.Width() + 1;
    const std::size_t patchOffset = glyphs.Width() - 1;  // the byte that tells true from false
    auto cellByte = [&](int column) { return column * cellStride + patchOffset; };

    const std::string header = HeaderLine(table, sep, encoding) + "\r\n";
    sink.Write(header.data(), header.size());

    std::vector<char> block(rowsPerBlock * rowLength);
    for (std::size_t p = 0; p < rowsPerBlock; ++p) {
        char* line = block.data() + p * rowLength;
        for (int column = 0; column <= n; ++column) {
            const bool value = column < n && ((p >> (n - 1 - column)) & 1);
            std::copy_n((value ? glyphs.True : glyphs.False).data(), glyphs.Width(), line + column * cellStride);
            line[column * cellStride + glyphs.Width()] = column < n ? sep : '\r';
        }
        line[rowLength - 1] = '\n';
    }

    const std::vector<std::uint64_t>& result = table.ResultWords();
    const char byteOf[2] = {glyphs.Last(false), glyphs.Last(true)};
    const std::size_t resultByte = cellByte(n);
    struct TPatch {
        std::size_t Offset;
        char Byte;
    };
    std::vector<TPatch> patches;

    for (std::uint64_t b = 0; b < blocks; ++b) {
        patches.clear();
        if (b > 0) {
            // Bit t of the block number is row-index bit k + t, column n-1-k-t.
            for (std::uint64_t changed = b ^ (b - 1); changed != 0; changed &= changed - 1) {
                const int t = __builtin_ctzll(changed);
                patches.push_back(TPatch{cellByte(n - 1 - k - t), byteOf[(b >> t) & 1]});
            }
        }
        const std::uint64_t firstRow = b * rowsPerBlock;
        char* line = block.data();
        for (std::size_t p = 0; p < rowsPerBlock; p += 64) {
            const std::uint64_t word = result[(firstRow + p) / 64];
            // Blocks are whole words, or the whole table when it is shorter.
            const std::size_t count = std::min<std::size_t>(64, rowsPerBlock);
            for (std::size_t q = 0; q < count; ++q, line += rowLength) {
                for (const TPatch& patch : patches) line[patch.Offset] = patch.Byte;
                line[resultByte] = byteOf[(word >> q) & 1];
            }
        }
        // The last line has no break after it.
        sink.Write(block.data(), block.size() - (b + 1 == blocks ? 2 : 0));
    }
}
