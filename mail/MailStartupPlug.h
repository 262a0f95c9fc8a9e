#pragma once
// The mail subsystem's questions at start-up: the host's MIME mail option (dialog 371) and the
// mail-system choice (dialog 384) while UseNewMail is unset.
#include "app/SubsystemPlugPoints.h"

class CMailStartupPlug : public IMailStartup {
public:
    void OfferMimeMailOption(CQuilvexApp& app, BOOL offerAll) override;
    void ChooseMailSystem(CQuilvexApp& app) override;
};
