#include "PasswordHash.h"

#include <argon2.h>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <QByteArrayList>
#include <QCryptographicHash>
#include <QThread>
#include <sodium.h>
#include <vector>

namespace xumexam::PasswordHash {

namespace {

// argon2id at the commonly recommended floor of 19 MiB and two passes: a login costs some tens
// of milliseconds, so a room logging in at once is served, while guessing stays slow. Stored
// hashes carry their parameters, so raising these later keeps the old ones valid.
constexpr uint32_t kPasses = 2;
constexpr uint32_t kMemoryKiB = 19 * 1024;
constexpr uint32_t kLanes = 1;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// A stored hash asking for more than this is not one of ours and is not computed.
constexpr uint32_t kMostMemoryKiB = 1024 * 1024;
constexpr uint32_t kMostPasses = 64;
constexpr uint32_t kMostLanes = 16;
const QByteArray kAlgorithm = QByteArrayLiteral("argon2id");
const QLatin1Char kMark('~');
constexpr int kDigestChars = 16;

// The work areas of the hashes computed at once, kept from one hash to the next. Mapping a
// fresh 19 MiB for every hash and unmapping it afterwards serialised a process's hashes (each
// unmapping stops all its threads), which held a server to some 40 logins a second whatever
// its workers. As many areas as cores: more hashes at once would only queue for the cores.
class WorkAreas
{
public:
    static WorkAreas &instance()
    {
        static WorkAreas areas;
        return areas;
    }

    std::vector<uint8_t> *acquire()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_released.wait(lock, [this] { return !m_idle.empty() || m_all.size() < m_limit; });
        if (m_idle.empty()) {
            m_all.push_back(std::make_unique<std::vector<uint8_t>>());
            return m_all.back().get();
        }
        std::vector<uint8_t> *area = m_idle.back();
        m_idle.pop_back();
        return area;
    }

    void release(std::vector<uint8_t> *area)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_idle.push_back(area);
        }
        m_released.notify_one();
    }

private:
    WorkAreas() : m_limit(size_t(qMax(1, QThread::idealThreadCount()))) {}

    const size_t m_limit;
    std::mutex m_mutex;
    std::condition_variable m_released;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> m_all;
    std::vector<std::vector<uint8_t> *> m_idle;
};

// The library asks for its memory through callbacks without a context: the area lent to the
// thread computing the hash.
thread_local std::vector<uint8_t> *t_lentArea = nullptr;

int lendArea(uint8_t **memory, size_t bytes)
{
    if (!t_lentArea)
        return ARGON2_MEMORY_ALLOCATION_ERROR;
    if (t_lentArea->size() < bytes)
        t_lentArea->resize(bytes);
    *memory = t_lentArea->data();
    return ARGON2_OK;
}

void keepArea(uint8_t *, size_t) {}

struct Parameters
{
    uint32_t memoryKiB = kMemoryKiB;
    uint32_t passes = kPasses;
    uint32_t lanes = kLanes;
    QByteArray salt;
    QByteArray hash; // what the password must give; its length is the output's
};

// The raw hash of password under parameters; empty when the library refuses.
QByteArray compute(const QByteArray &password, const Parameters &parameters, int hashBytes)
{
    QByteArray out(hashBytes, Qt::Uninitialized);
    QByteArray secret = password;
    argon2_context context{};
    context.out = reinterpret_cast<uint8_t *>(out.data());
    context.outlen = uint32_t(out.size());
    context.pwd = reinterpret_cast<uint8_t *>(secret.data());
    context.pwdlen = uint32_t(secret.size());
    QByteArray salt = parameters.salt;
    context.salt = reinterpret_cast<uint8_t *>(salt.data());
    context.saltlen = uint32_t(salt.size());
    context.t_cost = parameters.passes;
    context.m_cost = parameters.memoryKiB;
    context.lanes = parameters.lanes;
    context.threads = 1;
    context.version = ARGON2_VERSION_13;
    context.allocate_cbk = lendArea;
    context.free_cbk = keepArea;
    context.flags = ARGON2_FLAG_CLEAR_PASSWORD;

    WorkAreas &areas = WorkAreas::instance();
    t_lentArea = areas.acquire();
    const int result = argon2_ctx(&context, Argon2_id);
    areas.release(t_lentArea);
    t_lentArea = nullptr;
    return result == ARGON2_OK ? out : QByteArray();
}

QByteArray unpadded(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals);
}

bool decoded(const QByteArray &text, QByteArray *bytes)
{
    const auto result = QByteArray::fromBase64Encoding(text, QByteArray::Base64Encoding |
                                                                 QByteArray::AbortOnBase64DecodingErrors);
    *bytes = result.decoded;
    return result.decodingStatus == QByteArray::Base64DecodingStatus::Ok && unpadded(*bytes) == text;
}

// "m=19456,t=2,p=1" with each value within what we compute.
bool readCosts(const QByteArray &text, Parameters *parameters)
{
    const QByteArrayList costs = text.split(',');
    if (costs.size() != 3 || !costs[0].startsWith("m=") || !costs[1].startsWith("t=") ||
        !costs[2].startsWith("p="))
        return false;
    bool ok[3] = {};
    parameters->memoryKiB = costs[0].mid(2).toUInt(&ok[0]);
    parameters->passes = costs[1].mid(2).toUInt(&ok[1]);
    parameters->lanes = costs[2].mid(2).toUInt(&ok[2]);
    return ok[0] && ok[1] && ok[2] && parameters->memoryKiB <= kMostMemoryKiB && parameters->passes >= 1 &&
           parameters->passes <= kMostPasses && parameters->lanes >= 1 && parameters->lanes <= kMostLanes &&
           parameters->memoryKiB >= 8 * parameters->lanes;
}

// The string form "$argon2id$v=19$m=…,t=…,p=…$salt$hash" (unpadded base64), as libsodium
// writes and reads it; false for anything else.
bool read(const QByteArray &stored, Parameters *parameters)
{
    const QByteArrayList parts = stored.split('$');
    if (parts.size() != 6 || !parts[0].isEmpty() || parts[1] != kAlgorithm || parts[2] != "v=19")
        return false;
    return readCosts(parts[3], parameters) && decoded(parts[4], &parameters->salt) &&
           decoded(parts[5], &parameters->hash) && parameters->salt.size() >= ARGON2_MIN_SALT_LENGTH &&
           parameters->hash.size() >= ARGON2_MIN_OUTLEN && parameters->hash.size() <= 64;
}

bool ready()
{
    static const bool initialised = sodium_init() >= 0;
    return initialised;
}

} // namespace

QString make(const QString &password)
{
    if (!ready())
        return {};
    Parameters parameters;
    parameters.salt.resize(kSaltBytes);
    randombytes_buf(parameters.salt.data(), size_t(parameters.salt.size()));
    const QByteArray hash = compute(password.toUtf8(), parameters, kHashBytes);
    if (hash.isEmpty())
        return {};
    return QString::fromLatin1("$" + kAlgorithm + "$v=19$m=" + QByteArray::number(parameters.memoryKiB) +
                               ",t=" + QByteArray::number(parameters.passes) +
                               ",p=" + QByteArray::number(parameters.lanes) + "$" +
                               unpadded(parameters.salt) + "$" + unpadded(hash));
}

bool matches(const QString &hash, const QString &password)
{
    Parameters parameters;
    if (hash.isEmpty() || !ready() || !read(hash.toLatin1(), &parameters))
        return false;
    const QByteArray computed = compute(password.toUtf8(), parameters, int(parameters.hash.size()));
    return computed.size() == parameters.hash.size() &&
           sodium_memcmp(computed.constData(), parameters.hash.constData(), size_t(computed.size())) == 0;
}

QString placeholder(const QString &hash)
{
    if (hash.isEmpty())
        return {};
    return kMark + QString::fromLatin1(QCryptographicHash::hash(hash.toLatin1(), QCryptographicHash::Sha256)
                                           .toHex()
                                           .left(kDigestChars));
}

bool isPlaceholder(const QString &text)
{
    static const QString hexDigits = QStringLiteral("0123456789abcdef");
    if (text.size() != kDigestChars + 1 || text.front() != kMark)
        return false;
    for (int i = 1; i < text.size(); ++i) {
        if (!hexDigits.contains(text.at(i)))
            return false;
    }
    return true;
}

} // namespace xumexam::PasswordHash
