#pragma once

#include <map>

namespace vorlane {

/// Remembers the order of the bag's jewels, and how far its lists were scrolled beside each smithy page.
class SmithyBagListMemory {
public:
    static constexpr const char* PREF_GRADE_DESC = "InvenJewelGradeDesc";

    /// Forgets the scroll positions; the jewel order stays.
    static void ResetEtc();
    /// Keeps how far the material or jewel list is scrolled beside the open smithy page.
    static void SaveEtc();
    /// Scrolls that list back, or to its start when nothing is kept for it.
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
    static int CompareGrade(int gradeA, int gradeB);

private:
    struct Memory {
        std::map<int, float> _etcY;
        int _shownKey = -1;
        /// The jewel order read from the preferences: -1 not yet, 0 ascending, 1 descending.
        int _gradeDesc = -1;
    };
    static Memory& State();
    /// The open page and the bag's etc tab, as one number.
    static int EtcKey();
    static bool EtcTabOk();
    /// A guide quest points into the bag or a smithy page.
    static bool GuideOnBag();
};

}  // namespace vorlane
