// Writes the kitchen timer's alarm, minutky.wav: three rounds of a soft two-note bell,
// synthesised here (16-bit mono PCM, 22,050 Hz, about 2.6 s).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// One struck bell note: a few partials, the higher ones dying away sooner.
void strike(std::vector<double>& out, double at, double frequency, double gain)
{
    struct Partial {
        double ratio, level, decay;
    };
    const Partial partials[] = {{1.0, 1.0, 2.2}, {2.0, 0.42, 3.6}, {3.01, 0.18, 5.5}, {4.17, 0.08, 8.0}, {0.5, 0.12, 2.8}};
    const auto start = static_cast<size_t>(at * kRate);
    const size_t length = static_cast<size_t>(1.4 * kRate);
    for (size_t i = 0; i < length && start + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double attack = std::min(1.0, t / 0.004);
        double v = 0;
        for (const Partial& p : partials)
            v += p.level * std::exp(-p.decay * t) * std::sin(2 * kPi * frequency * p.ratio * t);
        out[start + i] += gain * attack * v;
    }
}

void put16(std::string& s, uint16_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& s, uint32_t v)
{
    put16(s, static_cast<uint16_t>(v & 0xFFFF));
    put16(s, static_cast<uint16_t>(v >> 16));
}
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.wav>\n", argv[0]);
        return 2;
    }
    std::vector<double> samples(static_cast<size_t>(2.6 * kRate), 0.0);
    const double e6 = 1318.51, c6 = 1046.50;
    for (int round = 0; round < 3; ++round) {
        const double at = 0.05 + round * 0.75;
        strike(samples, at, e6, 1.0);
        strike(samples, at + 0.22, c6, 0.9);
    }
    // Fade out the last tail and bring the peak to a comfortable level.
    const size_t fade = static_cast<size_t>(0.3 * kRate);
    for (size_t i = 0; i < fade; ++i)
        samples[samples.size() - 1 - i] *= static_cast<double>(i) / fade;
    double peak = 0;
    for (double v : samples)
        peak = std::max(peak, std::abs(v));
    const double scale = peak > 0 ? 0.7 * 32767.0 / peak : 0.0;

    std::string data;
    data.reserve(samples.size() * 2);
    for (double v : samples)
        put16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * scale))));

    std::string wav = "RIFF";
    put32(wav, static_cast<uint32_t>(36 + data.size()));
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1); // PCM
    put16(wav, 1); // mono
    put32(wav, kRate);
    put32(wav, kRate * 2);
    put16(wav, 2);
    put16(wav, 16);
    wav += "data";
    put32(wav, static_cast<uint32_t>(data.size()));
    wav += data;

    const std::string target = argv[1];
    const std::string temp = target + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(wav.data(), static_cast<std::streamsize>(wav.size()));
        if (!f) {
            std::fprintf(stderr, "cannot write %s\n", temp.c_str());
            return 1;
        }
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        std::fprintf(stderr, "cannot rename %s\n", temp.c_str());
        return 1;
    }
    return 0;
}
