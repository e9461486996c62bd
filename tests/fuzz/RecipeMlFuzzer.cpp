// libFuzzer target: any bytes through the RecipeMl XML reader (see XmlRecipeFuzz.h).
#include "XmlRecipeFuzz.h"
#include "formats/RecipeMlReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return xmlfuzz::run(CteniRecipeMlZDat, data, size);
}
