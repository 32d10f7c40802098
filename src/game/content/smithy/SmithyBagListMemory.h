#pragma once

namespace vorlane {

/// Remembers the order of the bag's jewels, and how far its lists were scrolled beside each smithy page.
class SmithyBagListMemory {
public:
    static constexpr const char* PREF_GRADE_DESC = "InvenJewelGradeDesc";

    static void SaveEtc();
    static void RestoreEtc();

    /// Whether the highest grade comes first.
    static bool GradeDesc();
    static void SetGradeDesc(bool descending);
    /// Also redraws the jewel list, if it is shown.
    static void ToggleGradeOrder();
    /// The JEWEL_TYPE that the open smithy page takes, or 0.
    static int SmithyJewelType();
    /// Negative when A comes first. The open page's kind leads.
    static int CompareJewel(int typeA, int gradeA, int typeB, int gradeB);
};

}  // namespace vorlane
