// libFuzzer target: any bytes through the Gourmet XML reader (see XmlRecipeFuzz.h).
#include "XmlRecipeFuzz.h"
#include "formats/GourmetReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return xmlfuzz::run(CteniGourmetZDat, data, size);
}
