// The JPEG decoder behind every picture. EJPEGError is the decoder's answer
// to bad data; anything else, a crash or the process ending, is a finding.
#include "FuzzSupport.h"
#include "Picture.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const QImage image = DecodeJPEG(Bytes(data, size));
        if (image.isNull() || image.format() != QImage::Format_RGB32) {
            std::fprintf(stderr, "DecodeJPEG returned no image and no error\n");
            std::abort();
        }
    } catch (const EJPEGError&) {}
    return 0;
}
