#include "db/Firebird.h"

#include "platform/Regional.h"

#include <ibase.h>

namespace fb {

Firebird::IMaster* master() {
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* util() {
    static Firebird::IUtil* u = master()->getUtilInterface();
    return u;
}

Status::Status(const Regional& regional)
    : BaseStatusWrapper(master()->getStatus())
    , regional(regional) {}

Status::~Status() { status->dispose(); }

void Status::checkException(Status* s) {
    if (s->dirty && (s->getState() & Firebird::IStatus::STATE_ERRORS))
        throw toDbError(s, s->regional);
}

DbError toDbError(const Firebird::IStatus* status, const Regional& regional) {
    char text[2048] = {};
    util()->formatStatus(text, sizeof text - 1, const_cast<Firebird::IStatus*>(status));

    std::vector<long> codes;
    const intptr_t* v = status->getErrors();
    while (*v != isc_arg_end) {
        const intptr_t kind = *v++;
        const intptr_t value = *v++;
        if (kind == isc_arg_gds)
            codes.push_back(static_cast<long>(value));
        else if (kind == isc_arg_cstring) // length, then pointer
            ++v;
    }

    char sqlState[6] = {};
    fb_sqlstate(sqlState, reinterpret_cast<const ISC_STATUS*>(status->getErrors()));
    return DbError(regional.fromAnsi(text).trimmed(), std::move(codes),
                   QString::fromLatin1(sqlState));
}

} // namespace fb
