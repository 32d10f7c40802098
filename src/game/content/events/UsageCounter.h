#pragma once

#include <cstdint>
#include <string>

namespace vorlane {

/// Counts spending for the usage events.
class UsageCounter {
public:
    static void SpendGoods(int goodsKey, std::int64_t amount);
    static void SpendKey(const std::string& prefix, int key, std::int64_t amount);
    static void Flush();

    static void SpendMaterial(int key, std::int64_t amount, const std::string& reason);
    static void SpendJewel(int key, std::int64_t amount, const std::string& reason);
};

}  // namespace vorlane
