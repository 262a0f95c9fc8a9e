// The colour dialog's custom colours: the caller's sixteen reach whoever answers, and come back
// only with an OK that names all sixteen.
#include "platform/win/CColorDialog.h"
#include "platform/win/testing/CommonDialogResponder.h"
#include "tests/platform/win/WindowTestSupport.h"

#include <algorithm>
#include <vector>

namespace {

using Kind = CommonDialogKind;

class ColorDialogCustomColorsTest : public WindowTest {
protected:
    ColorDialogCustomColorsTest()
    {
        // Each entry gets a different colour, number 5 being RGB(5, 10, 15), so a shifted or
        // swapped entry shows up.
        for (int i = 0; i < 16; ++i)
            m_custom[i] = RGB(i, 2 * i, 3 * i);
        // The structure borrows the fixture's array, and an accepted answer is written back into
        // it.
        m_cc.lpCustColors = m_custom;
        m_cc.rgbResult = RGB(1, 1, 1);
        m_cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    }
    // Returns a copy, so a list taken before the call stays unchanged for comparison.
    std::vector<COLORREF> Custom() const { return std::vector<COLORREF>(m_custom, m_custom + 16); }

    COLORREF m_custom[16];
    CHOOSECOLOR m_cc;
    CCommonDialogResponder m_responder;
};

TEST_F(ColorDialogCustomColorsTest, TheAnswerSeesAndChangesThem)
{
    const std::vector<COLORREF> before = Custom();
    m_responder.On(Kind::Color, "", [&](CommonDialogRequest& request) {
        EXPECT_EQ(request.customColors, before);
        EXPECT_EQ(request.flags & CC_FULLOPEN, CC_FULLOPEN);
        request.customColors[5] = RGB(9, 8, 7);
        request.color = RGB(4, 5, 6);
        // True stands for OK and false for Cancel.
        return true;
    });
    ASSERT_TRUE(ChooseColor(&m_cc));
    // Starting from the old list also checks that the fifteen untouched entries come back as they
    // were.
    std::vector<COLORREF> expected = before;
    expected[5] = RGB(9, 8, 7);
    EXPECT_EQ(Custom(), expected);
    EXPECT_EQ(m_cc.rgbResult, RGB(4, 5, 6));
}

TEST_F(ColorDialogCustomColorsTest, CancelOrAShortListLeavesThem)
{
    const std::vector<COLORREF> before = Custom();
    m_responder.On(Kind::Color, "", [](CommonDialogRequest& request) {
        // The list has the right length, so the false result alone is what keeps it from being
        // copied back.
        request.customColors.assign(16, RGB(0, 0, 0));
        return false;
    });
    EXPECT_FALSE(ChooseColor(&m_cc));
    EXPECT_EQ(Custom(), before);

    // An answer that drops colours is asked again until the responder gives up.
    m_responder.On(
        Kind::Color, "",
        [](CommonDialogRequest& request) {
            // Three colours cannot fill the caller's sixteen, so this OK is not accepted.
            request.customColors.resize(3);
            return true;
        },
        CCommonDialogResponder::Repeat::Always);
    // Repeat::Always keeps the answer available each time the question is asked again, and the
    // call still ends, as a cancel.
    EXPECT_FALSE(ChooseColor(&m_cc));
    EXPECT_EQ(Custom(), before);
}

TEST_F(ColorDialogCustomColorsTest, WithoutThemTheRequestHasNone)
{
    // Without an array there is nothing to copy in or out, but the chosen colour still comes back.
    m_cc.lpCustColors = nullptr;
    m_responder.On(Kind::Color, "", [](CommonDialogRequest& request) {
        EXPECT_TRUE(request.customColors.empty());
        request.color = RGB(7, 7, 7);
        return true;
    });
    ASSERT_TRUE(ChooseColor(&m_cc));
    EXPECT_EQ(m_cc.rgbResult, RGB(7, 7, 7));
}

} // namespace
