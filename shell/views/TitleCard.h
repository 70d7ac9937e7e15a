// The title card as the other windows reach it: the title navigation puts the chosen title there.
#pragma once

#include "engine/records/TitleProfile.h"

struct ITitleCard {
    virtual void SetTitleProfile(const SC_Title_Profile& title) = 0;

protected:
    ~ITitleCard() = default;
};
