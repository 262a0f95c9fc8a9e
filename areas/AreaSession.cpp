/*
 * Helpers for the forum dialogues: lookups of the current user ID and small parsers for what the
 * host sends. Without an application object the lookups answer null or FALSE.
 */
#include "areas/AreaSession.h"

#include "app/QuilvexApp.h"
#include "core/TextUtils.h"
#include "store/ForumList.h"

// The result points into the caller's record, so writing through it changes the record, and it
// must not outlive it.
CString* FindCurrentHandleSlot(CUserHandlePairs* forum)
{
    const CQuilvexApp* app = GetQuilvexApp();
    if (!forum || !app)
        return nullptr;
    const CString& id = app->m_strCurrentID;
    if (forum->m_strID1 == id)
        return &forum->m_strHandle1;
    if (forum->m_strID2 == id)
        return &forum->m_strHandle2;
    if (forum->m_strID3 == id)
        return &forum->m_strHandle3;
    return nullptr;
}

BOOL IsCurrentIdWalkOptimized()
{
    const CQuilvexApp* app = GetQuilvexApp();
    if (!app)
        return FALSE;
    for (POSITION pos = app->WalkOptimizedIDs.GetHeadPosition(); pos;)
        if (app->WalkOptimizedIDs.GetNext(pos) == app->m_strCurrentID)
            return TRUE;
    return FALSE;
}

long LeadingNumber(const char* text)
{
    while (*text == ' ')
        ++text;
    // The limit is tested before each digit, so the value never passes 999999999: "123456789012"
    // stops at 123456789.
    long value = 0;
    // Bounded: a long run of digits must not overflow.
    for (; *text >= '0' && *text <= '9' && value < 100000000; ++text)
        value = value * 10 + (*text - '0');
    return value;
}

const char* const kForumRefusals[] = {
    "◆現在このフォーラムは",
    "－保守作業の為しばらくの間",
    "－現在、保守作業中です。",
    "システム切り替えにつき只今サービスを休止しております。今しばらくお待ち下さい。",
    "◆現在このサービスは",
    "◆番号又はコマンドを入力して下さい◆",
    "◆コマンドを入力してください◆",
    nullptr};

BOOL IsForumMenuLine(const CString& line)
{
    return BeginsWith(line, "1:お知らせ") || BeginsWith(line, "*:お知らせ");
}
