// Output settings of one export.
#include "interfaces/CodecInfo.h"

SCodecInfo* SCodecInfo::Clone() const
{
    // Fixed arrays are copied whole, which is bounded by their sizes by construction.
    return new SCodecInfo(*this);
}

void SCodecInfo::Release()
{
    Free(this);
}

void SCodecInfo::Free(SCodecInfo* info)
{
    delete info;
}
