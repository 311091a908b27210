#include "compare/Extended.h"

std::optional<TExtended> StrToExtended(std::string_view text) {
#if SHODOVAC_USE_MPFR
    return StrToExtendedMpfr(text);
#else
    return StrToExtendedLongDouble(text);
#endif
}
