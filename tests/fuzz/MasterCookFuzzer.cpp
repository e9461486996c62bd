// libFuzzer target: any bytes through the MasterCook XML reader (see XmlRecipeFuzz.h).
#include "XmlRecipeFuzz.h"
#include "formats/MasterCookReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return xmlfuzz::run(CteniMasterCookZDat, data, size);
}
