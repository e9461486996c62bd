// Writes the capture window's busy animation, progres.gif: a ring of twelve dots whose bright
// head runs round once a second, on a transparent ground (GIF89a, 32 x 32, endless loop).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {
constexpr int kSize = 32;
constexpr int kDots = 12;
constexpr int kDelay = 8; // hundredths of a second per frame
constexpr double kPi = 3.14159265358979323846;
constexpr double kRing = 11.0; // radius of the ring the dots sit on
constexpr int kSamples = 4;    // samples per pixel side when deciding coverage

struct Rgb {
    uint8_t r, g, b;
};

// Index 0 is transparent; 1 .. kDots are the dots from the head backwards.
std::vector<Rgb> palette()
{
    const Rgb head{0xC8, 0x5A, 0x1E}; // the program's warm orange
    const Rgb tail{0xE8, 0xCF, 0xBE};
    std::vector<Rgb> p(16, Rgb{0xFF, 0xFF, 0xFF});
    for (int age = 0; age < kDots; ++age) {
        const double t = std::pow(double(age) / (kDots - 1), 0.8);
        auto mix = [t](uint8_t a, uint8_t b) { return uint8_t(std::lround(a + (b - a) * t)); };
        p[size_t(age) + 1] = Rgb{mix(head.r, tail.r), mix(head.g, tail.g), mix(head.b, tail.b)};
    }
    return p;
}

// The palette index of every pixel of frame `frame`.
std::vector<uint8_t> drawFrame(int frame)
{
    std::vector<uint8_t> pixels(size_t(kSize) * kSize, 0);
    const double c = kSize / 2.0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            int best = 0, bestCover = 0;
            for (int d = 0; d < kDots; ++d) {
                const int age = (frame - d + kDots) % kDots;
                const double angle = -kPi / 2 + 2 * kPi * d / kDots;
                const double cx = c + kRing * std::cos(angle);
                const double cy = c + kRing * std::sin(angle);
                const double radius = 2.8 - 1.1 * age / (kDots - 1);
                int cover = 0;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const double px = x + (sx + 0.5) / kSamples - cx;
                        const double py = y + (sy + 0.5) / kSamples - cy;
                        if (px * px + py * py <= radius * radius)
                            ++cover;
                    }
                if (cover > bestCover) {
                    bestCover = cover;
                    best = age + 1;
                }
            }
            // With one-bit transparency a pixel is the dot's when the dot covers half of it.
            if (bestCover * 2 >= kSamples * kSamples)
                pixels[size_t(y) * kSize + x] = uint8_t(best);
        }
    return pixels;
}

// Variable-width LZW as GIF wants it, packed least significant bit first.
class BitWriter {
public:
    void put(int code, int width)
    {
        m_acc |= uint32_t(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_bytes.push_back(char(m_acc & 0xFF));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    std::string finish()
    {
        if (m_bits > 0)
            m_bytes.push_back(char(m_acc & 0xFF));
        m_acc = 0;
        m_bits = 0;
        return m_bytes;
    }

private:
    std::string m_bytes;
    uint32_t m_acc = 0;
    int m_bits = 0;
};

std::string lzw(const std::vector<uint8_t>& pixels, int minCodeSize)
{
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    BitWriter out;
    std::map<std::pair<int, int>, int> table;
    int next = end + 1;
    int width = minCodeSize + 1;
    out.put(clear, width);
    int prefix = pixels.empty() ? -1 : pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        const int k = pixels[i];
        const auto found = table.find({prefix, k});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        out.put(prefix, width);
        if (next < 4096) {
            table[{prefix, k}] = next++;
            if (next > (1 << width) && width < 12)
                ++width;
        } else {
            out.put(clear, width);
            table.clear();
            next = end + 1;
            width = minCodeSize + 1;
        }
        prefix = k;
    }
    if (prefix >= 0)
        out.put(prefix, width);
    out.put(end, width);
    return out.finish();
}

void put16(std::string& s, int v)
{
    s.push_back(char(v & 0xFF));
    s.push_back(char((v >> 8) & 0xFF));
}

// Data in sub-blocks of at most 255 bytes, closed by an empty one.
void putBlocks(std::string& s, const std::string& data)
{
    for (size_t i = 0; i < data.size(); i += 255) {
        const size_t n = std::min<size_t>(255, data.size() - i);
        s.push_back(char(n));
        s.append(data, i, n);
    }
    s.push_back('\0');
}
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.gif>\n", argv[0]);
        return 2;
    }
    const std::vector<Rgb> colours = palette(); // 16 entries: a table size field of 3
    std::string gif = "GIF89a";
    put16(gif, kSize);
    put16(gif, kSize);
    gif.push_back(char(0xF3)); // global table, 8-bit colour resolution, 2^(3+1) entries
    gif.push_back('\0');       // background: the transparent index
    gif.push_back('\0');
    for (const Rgb& c : colours) {
        gif.push_back(char(c.r));
        gif.push_back(char(c.g));
        gif.push_back(char(c.b));
    }
    // Loop for ever.
    gif += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (int frame = 0; frame < kDots; ++frame) {
        // Graphic control: restore to the background after the frame, index 0 transparent.
        gif += std::string("\x21\xF9\x04", 3);
        gif.push_back(char((2 << 2) | 1));
        put16(gif, kDelay);
        gif.push_back('\0');
        gif.push_back('\0');
        gif.push_back(',');
        put16(gif, 0);
        put16(gif, 0);
        put16(gif, kSize);
        put16(gif, kSize);
        gif.push_back('\0');
        constexpr int kMinCodeSize = 4;
        gif.push_back(char(kMinCodeSize));
        putBlocks(gif, lzw(drawFrame(frame), kMinCodeSize));
    }
    gif.push_back(';');

    const std::string path = argv[1];
    const std::string temporary = path + ".tmp";
    {
        std::ofstream f(temporary, std::ios::binary | std::ios::trunc);
        f.write(gif.data(), std::streamsize(gif.size()));
        if (!f) {
            std::fprintf(stderr, "cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
