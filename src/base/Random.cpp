#include "base/Random.h"

#include <openssl/rand.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "base/Encoding.h"

namespace vorlane {
namespace {

RandomStream* replacement = nullptr;

/// SplitMix64, which spreads a small seed over the whole state.
std::uint64_t NextSeedWord(std::uint64_t& seed) {
    std::uint64_t word = seed += 0x9E3779B97F4A7C15;
    word = (word ^ (word >> 30)) * 0xBF58476D1CE4E5B9;
    word = (word ^ (word >> 27)) * 0x94D049BB133111EB;
    return word ^ (word >> 31);
}

std::uint64_t UnguessableSeed() {
    std::uint64_t seed = 0;
    std::memcpy(&seed, SecureRandom::Bytes(sizeof seed).data(), sizeof seed);
    return seed;
}

RandomStream& OwnStream() {
    static RandomStream stream(UnguessableSeed());
    return stream;
}

}  // namespace

RandomStream::RandomStream(std::uint64_t seed) {
    for (std::uint64_t& word : state) word = NextSeedWord(seed);
}

std::uint64_t RandomStream::NextBits() {
    const std::uint64_t result = std::rotl(state[1] * 5, 7) * 9;
    const std::uint64_t shifted = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= shifted;
    state[3] = std::rotl(state[3], 45);
    return result;
}

int RandomStream::Range(int min, int max) {
    if (min == max) return min;
    const auto width = static_cast<std::uint64_t>(std::abs(std::int64_t{max} - min));
    // With 64 bits over at most 32, the remainder's bias is too small to observe.
    const auto step = static_cast<std::int64_t>(NextBits() % width);
    return static_cast<int>(min < max ? min + step : min - step);
}

float RandomStream::Range(float min, float max) {
    constexpr int kBits = 24;
    const double t = static_cast<double>(NextBits() >> (64 - kBits)) / ((1 << kBits) - 1);
    return static_cast<float>(min + (double{max} - min) * t);
}

double RandomStream::NextDouble() {
    return static_cast<double>(NextBits() >> 11) * 0x1p-53;
}

void Random::Seed(std::uint64_t seed) {
    OwnStream() = RandomStream(seed);
}

RandomStream* Random::SetStream(RandomStream* stream) {
    return std::exchange(replacement, stream);
}

RandomStream& Random::Stream() {
    return replacement ? *replacement : OwnStream();
}

std::string SecureRandom::Bytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("the system gave no random bytes");
    }
    return bytes;
}

std::string SecureRandom::Hex(std::size_t byteCount) {
    return HexEncode(Bytes(byteCount));
}

std::string SecureRandom::Uuid() {
    std::string bytes = Bytes(16);
    bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);  // version
    bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);  // variant
    std::string text = HexEncode(bytes);
    for (const std::size_t position : {8, 13, 18, 23}) text.insert(position, 1, '-');
    return text;
}

}  // namespace vorlane
