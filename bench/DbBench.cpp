// The stored-procedure layer against the bare Firebird OO API on the same embedded database:
// one write + commit, and reading 100,000 rows x 10 columns as text.

#include "core/Regional.h"
#include "db/DbComponents.h"
#include "support/BenchSupport.h"

#include <ibase.h>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

const Regional& pl = Regional::polish();
constexpr int articleCount = 100000;

// The articles every benchmark here reads or updates, in a database made once for the run.
QString articlesScript() {
    return QStringLiteral(
               "SET TERM ^ ;\n"
               "EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN "
               "WHILE (i <= %1) DO BEGIN "
               "INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, NAME_OF_FABRIC, NAME_OF_FABRIC2, "
               "NAME_OF_CORPUS, AMOUNT, PARENT_OF_ARTICLE_ID, QBM, PRICE) VALUES (:i, :i, 'AB' || "
               ":i, "
               "'Sofa narożna ' || :i, 'Tkanina szara', '', 'Korpus dąb', 5, 0, 1.25, 199.99); "
               "i = i + 1; END END^\n"
               "SET TERM ; ^")
        .arg(articleCount);
}

// Forced writes on, as the till's own database; a buffered copy only for the second figure of a
// write (range 0).
BenchDatabase& benchDatabase(bool forcedWrites = true) {
    static BenchDatabase forced(articlesScript());
    static BenchDatabase buffered(articlesScript(), databaseFile::Durability::Buffered);
    return forcedWrites ? forced : buffered;
}

void LayerWriteCommit(benchmark::State& state) {
    DbComponents c(pl);
    c.ibcdbTRALEX.open(benchDatabase(state.range(0) == 1).settings);
    StoredProc& p = c.ibcspModifyArticlePrice;
    p.setParam("I_ODWO_ID", QStringLiteral("7"));
    p.setParam("I_AB", QStringLiteral("AB7"));
    p.setParam("I_NAME", QStringLiteral("Sofa narożna 7"));
    int cents = 0;
    for (auto _ : state) {
        p.setParam("I_PRICE", QStringLiteral("1%1.50").arg(++cents % 100));
        p.execute();
    }
}
// Argument 1: forced writes on (the till's figure); 0: buffered (a second figure only).
BENCHMARK(LayerWriteCommit)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A purchase of one piece with its purchase key, as the till writes a basket row; every call
// takes the next article (5 pieces each), so the run never sells one out. The key is new for
// every call: a repeated key would make the procedure answer "already written" without writing.
// Counted for each database apart (index: forced writes), so that neither runs out of stock.
int nextPurchase[2] = {0, 0};

void LayerPurchaseWriteCommit(benchmark::State& state) {
    DbComponents c(pl);
    c.ibcdbTRALEX.open(benchDatabase(state.range(0) == 1).settings);
    StoredProc& p = c.ibcspWorkersPurchase;
    p.setParam("I_USER_ID", QStringLiteral("1001"));
    p.setParam("I_AMOUNT", 1);
    p.setParam("I_ADDRESS", QStringLiteral("Łódź"));
    p.setParam("I_POST_CODE", QStringLiteral("90-001"));
    p.setParam("I_STREET", QStringLiteral("Piotrkowska 1"));
    p.setParam("I_INSTITUTION", QStringLiteral("Z1"));
    for (auto _ : state) {
        const int n = nextPurchase[state.range(0)]++;
        const int article = n % articleCount + 1;
        p.setParam("I_ODWO_ID", article);
        p.setParam("I_LABEL", QStringLiteral("A/%1/1").arg(article));
        p.setParam("I_NAME", QStringLiteral("Sofa narożna %1").arg(article));
        p.setParam("I_PURCHASE_KEY", QStringLiteral("bench-%1").arg(n));
        p.execute();
        if (p.asInteger("ALREADY_WRITTEN") != 0)
            state.SkipWithError("the purchase was not written");
    }
}
BENCHMARK(LayerPurchaseWriteCommit)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A procedure call written directly against the OO API on the benchmarks' database (forced
// writes or buffered): prepared once, every input a text of a hand-made message, its outputs
// (if any) into a buffer described by the server, a transaction and commit of its own per call.
class BareCall {
public:
    BareCall(bool forcedWrites, const char* sql, unsigned inputs)
        : conn(pl)
        , st(conn.status()) {
        conn.open(benchDatabase(forcedWrites).settings);
        att = conn.attachment();
        Firebird::ITransaction* tra = att->startTransaction(&st, 0, nullptr);
        stmt = att->prepare(&st, tra, 0, sql, SQL_DIALECT_V6, 0);
        tra->commit(&st);
        fb::Ref<Firebird::IMetadataBuilder> b(fb::master()->getMetadataBuilder(&st, inputs));
        for (unsigned i = 0; i < inputs; ++i) {
            b->setType(&st, i, SQL_VARYING + 1);
            b->setLength(&st, i, 200);
            b->setCharSet(&st, i, conn.charsetId());
        }
        in.reset(b->getMetadata(&st));
        inBuf.assign(in->getMessageLength(&st), 0);
        out.reset(stmt->getOutputMetadata(&st));
        outBuf.assign(out->getMessageLength(&st), 0);
    }
    ~BareCall() { stmt->free(&st); }

    void put(unsigned i, const QByteArray& v) {
        const ISC_USHORT len = static_cast<ISC_USHORT>(v.size());
        unsigned char* field = inBuf.data() + in->getOffset(&st, i);
        std::memcpy(field, &len, sizeof len);
        std::memcpy(field + sizeof len, v.constData(), len);
    }
    void executeAndCommit() {
        Firebird::ITransaction* tra = att->startTransaction(&st, 0, nullptr);
        stmt->execute(&st, tra, in.get(), inBuf.data(), out.get(), outBuf.data());
        tra->commit(&st);
    }
    // The first output, a SMALLINT.
    short firstOutput() {
        short v;
        std::memcpy(&v, outBuf.data() + out->getOffset(&st, 0), sizeof v);
        return v;
    }

private:
    Connection conn;
    fb::Status& st;
    Firebird::IAttachment* att = nullptr;
    Firebird::IStatement* stmt = nullptr;
    fb::Ref<Firebird::IMessageMetadata> in, out;
    std::vector<unsigned char> inBuf, outBuf;
};

void BareWriteCommit(benchmark::State& state) {
    BareCall call(state.range(0) == 1, "EXECUTE PROCEDURE MODIFY_ARTICLE_PRICE(?, ?, ?, ?)", 4);
    call.put(0, "7");
    call.put(1, "AB7");
    call.put(2, pl.toAnsi(QStringLiteral("Sofa narożna 7")));
    int cents = 0;
    for (auto _ : state) {
        call.put(3, QByteArray("1") + QByteArray::number(++cents % 100) + ".50");
        call.executeAndCommit();
    }
}
BENCHMARK(BareWriteCommit)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BarePurchaseWriteCommit(benchmark::State& state) {
    BareCall call(state.range(0) == 1,
                  "EXECUTE PROCEDURE WORKERS_PURCHASE(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", 10);
    call.put(0, "1001");
    call.put(4, "1");
    call.put(5, pl.toAnsi(QStringLiteral("Łódź")));
    call.put(6, "90-001");
    call.put(7, "Piotrkowska 1");
    call.put(8, "Z1");
    for (auto _ : state) {
        const int n = nextPurchase[state.range(0)]++;
        const QByteArray article = QByteArray::number(n % articleCount + 1);
        call.put(1, article);
        call.put(2, "A/" + article + "/1");
        call.put(3, pl.toAnsi(QStringLiteral("Sofa narożna ")) + article);
        call.put(9, "bench-" + QByteArray::number(n));
        call.executeAndCommit();
        if (call.firstOutput() != 0)
            state.SkipWithError("the purchase was not written");
    }
}
BENCHMARK(BarePurchaseWriteCommit)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void LayerFetchAllAsText(benchmark::State& state) {
    DbComponents c(pl);
    c.ibcdbTRALEX.open(benchDatabase().settings);
    StoredProc& p = c.ibcspGetAllProductsInfo;
    const QStringList names = {"ODWO_ID_TO_RETURN",
                               "AB_TO_RETURN",
                               "NAME_TO_RETURN",
                               "NAME_OF_FABRIC_TO_RETURN",
                               "NAME_OF_FABRIC2_TO_RETURN",
                               "NAME_OF_CORPUS_TO_RETURN",
                               "AMOUNT_TO_RETURN",
                               "PARENT_OF_ARTICLE_TO_RETURN",
                               "QBM_TO_RETURN",
                               "PRICE_TO_RETURN"};
    for (auto _ : state) {
        p.open();
        std::vector<int> cols;
        for (const QString& n : names)
            cols.push_back(p.column(n));
        std::vector<QString> cells;
        cells.reserve(static_cast<size_t>(articleCount) * cols.size());
        const int rows = readListRows(p, "COUNT_AMOUNT_OF_ARTICLES", [&](StoredProc& r) {
            for (int col : cols)
                cells.push_back(r.asString(col));
        });
        if (rows != articleCount)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK(LayerFetchAllAsText)->Unit(benchmark::kMillisecond);

// Bare fetch of the same rows: the output message as described by the server, each column
// turned into text with the plainest conversion.
void BareFetchAllAsText(benchmark::State& state) {
    Connection conn(pl);
    conn.open(benchDatabase().settings);
    fb::Status& st = conn.status();
    Firebird::IAttachment* att = conn.attachment();
    for (auto _ : state) {
        Firebird::ITransaction* tra = att->startTransaction(&st, 0, nullptr);
        Firebird::IResultSet* rs =
            att->openCursor(&st, tra, 0, "SELECT * FROM GET_ALL_PRODUCTS_INFO", SQL_DIALECT_V6,
                            nullptr, nullptr, nullptr, nullptr, 0);
        fb::Ref<Firebird::IMessageMetadata> meta(rs->getMetadata(&st));
        const unsigned n = meta->getCount(&st);
        std::vector<unsigned char> row(meta->getMessageLength(&st));
        std::vector<QString> cells;
        cells.reserve(static_cast<size_t>(articleCount) * (n - 1));
        int rows = 0;
        while (rs->fetchNext(&st, row.data()) == Firebird::IStatus::RESULT_OK) {
            ++rows;
            for (unsigned i = 1; i < n; ++i) {
                const unsigned char* d = row.data() + meta->getOffset(&st, i);
                switch (meta->getType(&st, i) & ~1u) {
                case SQL_VARYING: {
                    ISC_USHORT len;
                    std::memcpy(&len, d, sizeof len);
                    cells.push_back(QString::fromLatin1(reinterpret_cast<const char*>(d) + 2, len));
                    break;
                }
                case SQL_LONG: {
                    ISC_LONG v;
                    std::memcpy(&v, d, sizeof v);
                    cells.push_back(QString::number(v));
                    break;
                }
                case SQL_INT64: {
                    ISC_INT64 v;
                    std::memcpy(&v, d, sizeof v);
                    cells.push_back(QString::number(static_cast<double>(v) / 100.0));
                    break;
                }
                case SQL_DOUBLE: {
                    double v;
                    std::memcpy(&v, d, sizeof v);
                    cells.push_back(QString::number(v));
                    break;
                }
                default:
                    cells.push_back(QString());
                }
            }
        }
        rs->close(&st);
        tra->commit(&st);
        if (rows != articleCount)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK(BareFetchAllAsText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
