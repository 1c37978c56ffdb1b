#include "db/Firebird.h"

#include "core/Regional.h"

#include <ibase.h>

#include <iberror.h>

#include <vector>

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

Status::~Status() {
    status->dispose();
}

void Status::checkException(Status* s) {
    if (s->dirty && (s->getState() & Firebird::IStatus::STATE_ERRORS)) {
        DbError error = toDbError(s, s->regional);
        if (error.connectionLost())
            s->lost = true;
        throw error;
    }
}

namespace {

struct Argument {
    intptr_t kind;
    intptr_t value;  // numbers and codes
    QByteArray text; // strings
};

std::vector<Argument> arguments(const Firebird::IStatus* status) {
    std::vector<Argument> args;
    for (const intptr_t* v = status->getErrors(); *v != isc_arg_end;) {
        const intptr_t kind = *v++;
        if (kind == isc_arg_cstring) { // length, then pointer
            const auto length = static_cast<int>(*v++);
            args.push_back(
                {isc_arg_string, 0, QByteArray(reinterpret_cast<const char*>(*v++), length)});
        } else if (kind == isc_arg_string || kind == isc_arg_interpreted ||
                   kind == isc_arg_sql_state) {
            args.push_back({kind, 0, QByteArray(reinterpret_cast<const char*>(*v++))});
        } else {
            args.push_back({kind, *v++, {}});
        }
    }
    return args;
}

// A procedure's exception arrives as its message, already filled in by the engine, followed by
// the values it was filled with. The message comes in the connection's code page, but the engine
// fills it with the values as the database holds them, in UTF-8 (a product's name, say); the
// values themselves come after it in the code page. Putting those back into the message makes
// it one text in one code page.
void mendFormattedException(std::vector<Argument>& args, const Regional& regional) {
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i].kind != isc_arg_gds || args[i].value != isc_formatted_exception ||
            args[i + 1].kind != isc_arg_string)
            continue;
        QByteArray& message = args[i + 1].text;
        for (size_t j = i + 2; j < args.size() && args[j].kind == isc_arg_string; ++j) {
            const QByteArray& value = args[j].text;
            const QByteArray asStored = regional.fromAnsi(value.toStdString()).toUtf8();
            if (asStored != value)
                message.replace(asStored, value);
        }
    }
}

// The sentence a procedure raised, as the engine filled it in, without the exception's number,
// its name and the place in the procedure that the engine wraps around it.
QString refusalSentence(const std::vector<Argument>& args, const Regional& regional) {
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i].kind == isc_arg_gds && args[i].value == isc_formatted_exception &&
            args[i + 1].kind == isc_arg_string)
            return regional.fromAnsi(args[i + 1].text.toStdString()).trimmed();
    return {};
}

} // namespace

DbError toDbError(const Firebird::IStatus* status, const Regional& regional) {
    std::vector<Argument> args = arguments(status);
    mendFormattedException(args, regional);

    std::vector<long> codes;
    long systemError = 0;
    std::vector<intptr_t> vector;
    for (const Argument& a : args) {
        if (a.kind == isc_arg_gds)
            codes.push_back(static_cast<long>(a.value));
        else if (a.kind == isc_arg_unix)
            systemError = static_cast<long>(a.value);
        vector.push_back(a.kind);
        vector.push_back(a.text.isNull() ? a.value
                                         : reinterpret_cast<intptr_t>(a.text.constData()));
    }
    vector.push_back(isc_arg_end);

    Firebird::IStatus* mended = master()->getStatus();
    mended->setErrors(vector.data());
    char text[2048] = {};
    util()->formatStatus(text, sizeof text - 1, mended);
    char sqlState[6] = {};
    fb_sqlstate(sqlState, reinterpret_cast<const ISC_STATUS*>(mended->getErrors()));
    mended->dispose();
    const QString reported = regional.fromAnsi(text).trimmed();
    const DbError::Kind kind = DbError::kindOf(codes, systemError);
    QString message = DbError::explained(kind, reported);
    if (kind == DbError::Kind::Refusal) {
        const QString sentence = refusalSentence(args, regional);
        if (!sentence.isEmpty())
            message = sentence;
    }
    return DbError(kind, message, reported, std::move(codes), QString::fromLatin1(sqlState));
}

} // namespace fb
