#pragma once
#include "component/Unknown.h"

#include <cstdint>

namespace com {

inline constexpr Guid kIidClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Makes the objects of one class. A library hands one out per class identifier.
class ClassFactory : public Unknown {
public:
    virtual Status CreateInstance(Unknown* outer, const Guid& iid, void** object) = 0;
    // A non-zero `lock` keeps the library loaded until the matching call with zero.
    virtual Status LockServer(std::int32_t lock) = 0;

protected:
    ~ClassFactory() = default;
};

}
