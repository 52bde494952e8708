// The routes of sundral-services and their log lines.
//
// Every request goes through one handler (cpp-httplib's pre-routing hook), which matches the
// raw target itself: the two settings routes by path, the leaderboard routes by their shape
// (board_routes.h). Checks run in this order: route (404), method (405), board code (404),
// name and score (400); then the data file's status and delay for that route.
#include "tools/services/services_server.h"

#include <chrono>
#include <mutex>
#include <thread>

#include <fmt/format.h>
#include <httplib.h>

#include "core/log.h"
#include "services/answer_fields.h"
#include "services/leaderboard/board_names.h"
#include "tools/services/board_routes.h"
#include "tools/services/leaderboard_store.h"

namespace sundral::services {

namespace {

// Route compares these with the whole path by plain equality, so case and every slash count.
constexpr std::string_view kAdSettingsPath = "/slots/kelmor-ads.php";
constexpr std::string_view kCountryCheckPath = "/slots/country-code.php";
constexpr const char* kTextPlain = "text/plain; charset=utf-8";

// The field order matters: the error returns fill it by position as {status, body, what}.
struct Answer {
    int status = 200;
    std::string body;
    // what the log line says after the method, never a private code
    std::string what;
};

}  // namespace

// Owns the HTTP server, the thread it accepts on and the leaderboard store. Requests run on
// cpp-httplib's threads, so shared state has three locks: one for the answers and boards, one for
// the store, one for the log callback. A request works on its own copy of the data, taken by
// Data(), so AddBoard and SetAnswers can change the original at any time and take effect from the
// next copy on.
class ServicesServer::Impl {
public:
    explicit Impl(ServicesServerOptions options) : options_(std::move(options)) {
        dbLog_.SetEchoToStderr(true);
    }

    // The store opens before the port is bound, so no request can arrive without one. Both
    // failures return before thread_ starts, so a half-opened Impl can be destroyed with no thread
    // left to join.
    bool Open(std::string& error) {
        store_ = LeaderboardStore::Open(options_.database, dbLog_, options_.now);
        if (!store_) {
            error = "cannot open the leaderboard database " + options_.database.string();
            return false;
        }
        server_.set_tcp_nodelay(true);
        server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            Handle(req, res);
            return httplib::Server::HandlerResponse::Handled;
        });
        // port_ ends up as the port really bound, or -1: a request for 8470 gives 8470 or -1, and
        // a request for 0 gives whichever port the system chose.
        port_ = options_.port == 0 ? server_.bind_to_any_port(options_.bind)
                                   : (server_.bind_to_port(options_.bind, options_.port) ? options_.port : -1);
        if (port_ <= 0) {
            error = fmt::format("cannot listen on {}:{}", options_.bind, options_.port);
            return false;
        }
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // a stop() before the accept loop has begun would be lost
        while (!server_.is_running()) std::this_thread::yield();
        return true;
    }

    // The thread is joinable only between a successful Open and the first Stop, so the destructor
    // can call this again after an explicit Stop. The join must come after stop(), which is what
    // makes the accept loop return.
    void Stop() {
        if (!thread_.joinable()) return;
        server_.stop();
        thread_.join();
    }

    int port() const { return port_; }
    const std::string& bind() const { return options_.bind; }

    // The check and the push share one lock, so two calls with the same code cannot both pass.
    std::optional<std::string> AddBoard(BoardCodes board) {
        std::lock_guard lock(dataMutex_);
        if (auto wrong = CheckBoardCodes(board, options_.data.boards)) return wrong;
        // Logged before the move below, which would leave the public code empty.
        Note("board " + LoggableText(board.publicCode) + " added");
        options_.data.boards.push_back(std::move(board));
        return std::nullopt;
    }

    // The boards are set aside and put back because the assignment replaces the whole struct; any
    // boards in the argument are ignored. Under the one lock, no request sees the moment without
    // boards.
    void SetAnswers(const ServicesData& data) {
        std::lock_guard lock(dataMutex_);
        std::vector<BoardCodes> boards = std::move(options_.data.boards);
        options_.data = data;
        options_.data.boards = std::move(boards);
    }

private:
    // The callback runs with logMutex_ held, so it must not call AddBoard, which would come back
    // here and wait for the same lock. AddBoard also holds dataMutex_ while it logs, so the
    // callback must not call SetAnswers either.
    void Note(const std::string& line) {
        if (!options_.log) return;
        std::lock_guard lock(logMutex_);
        options_.log(line);
    }

    // The logged time includes the route's configured delay, since the sleep happens inside Route.
    // The byte count is the length of the answer's text, for HEAD as well.
    void Handle(const httplib::Request& req, httplib::Response& res) {
        const auto start = std::chrono::steady_clock::now();
        const Answer answer = Route(req);
        res.status = answer.status;
        res.set_content(answer.body, kTextPlain);
        if (answer.status == 405) res.set_header("Allow", "GET, HEAD");
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        Note(fmt::format("{} {} -> {} ({} bytes, {:.1f} ms)", LoggableText(req.method, 16), answer.what, answer.status,
                         answer.body.size(), ms));
    }

    static bool IsGet(const httplib::Request& req) { return req.method == "GET" || req.method == "HEAD"; }

    // Sleeps the route's delay; the status the data file gives the route.
    static int Behave(const RouteBehaviour& route) {
        // Sleeps on the thread serving the request, so callers must hold no lock here or the delay
        // would stall other requests too.
        if (route.delaySeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(route.delaySeconds));
        return route.status;
    }

    Answer Route(const httplib::Request& req) {
        const std::string_view path = TargetPath(req.target);
        if (path == kAdSettingsPath) return AdSettings(req);
        if (path == kCountryCheckPath) return CountryCheck(req);
        return Board(req, path);
    }

    // The delay comes before the bundle is checked, so a request without a bundle waits as well.
    // Its 400, or the 404 for an unknown bundle, then replaces the status from the data file.
    Answer AdSettings(const httplib::Request& req) {
        const std::string bundle = req.get_param_value("bundle");
        Answer out{.what = fmt::format("{}?bundle={}", kAdSettingsPath, LoggableText(bundle, 100))};
        if (!IsGet(req)) return {405, "only GET", out.what};
        ServicesData data = Data();
        // a status set in the data file comes with the usual text, which the game must not use
        out.status = Behave(data.adSettingsRoute);
        if (bundle.empty()) return {400, "no bundle", out.what};
        const auto found = data.adSettings.find(bundle);
        if (found == data.adSettings.end()) return {404, "unknown bundle", out.what};
        out.body = found->second;
        return out;
    }

    Answer CountryCheck(const httplib::Request& req) {
        Answer out{.what = std::string(kCountryCheckPath)};
        if (!IsGet(req)) return {405, "only GET", out.what};
        ServicesData data = Data();
        out.status = Behave(data.countryCheckRoute);
        out.body = data.countryCheck;
        return out;
    }

    Answer Board(const httplib::Request& req, std::string_view path) {
        const auto target = MatchBoardTarget(path);
        // the target may hold a private code: an unknown one is never echoed
        if (!target) return {404, "no such route", "(not a route)"};
        const std::string route(RouteName(target->route));
        // The code has not been looked up yet, so the log line names only the route.
        if (!IsGet(req)) return {405, "only GET", "(board)/" + route};

        // board points into this copy, which therefore has to live until the function returns.
        ServicesData data = Data();
        const BoardCodes* board = nullptr;
        for (const BoardCodes& b : data.boards) {
            // Writing takes the private code, so a public code on a write route ends in "unknown
            // board", just like a made-up one.
            const std::string& code = IsWriteRoute(target->route) ? b.privateCode : b.publicCode;
            if (code == target->code) board = &b;
        }
        if (!board) return {404, "unknown board", "(unknown board)/" + route};

        // A write request is logged under the board's public code too, although it came with the
        // private one.
        std::string what = fmt::format("board {}: {}", LoggableText(board->publicCode, 64), route);
        if (target->route != BoardRoute::Pipe) what += fmt::format(" \"{}\"", LoggableText(target->name, 64));
        if (target->route == BoardRoute::AddPipe) what += " " + LoggableText(target->score, 16);

        // Tested after the board lookup: an unknown board gets 404 even when its escapes are
        // broken.
        if (target->badEscape) return {400, "a broken %-escape", what};
        int score = 0;
        if (target->route != BoardRoute::Pipe) {
            if (auto wrong = BoardNameFault(target->name)) return {400, *wrong, what};
        }
        if (target->route == BoardRoute::AddPipe) {
            const auto parsed = ParseBoardScore(target->score);
            if (!parsed) return {400, "the score must be a whole number of the int range", what};
            score = *parsed;
        }
        // a status set in the data file: nothing is changed
        if (const int status = Behave(data.leaderboardRoute); status != 200)
            return {status, fmt::format("status {} set in the data file", status), what};

        // Taken after the delay, so a slowed request does not hold up the others. It stays held
        // until the answer is built, so the board returned after an add has no other request's
        // change in between.
        std::lock_guard lock(storeMutex_);
        // Rows are stored under the public code whichever code the request used, so reads find
        // what writes added.
        const std::string& boardKey = board->publicCode;
        switch (target->route) {
            case BoardRoute::Delete:
                if (!store_->Delete(boardKey, target->name)) return {500, "the database failed", what};
                return {200, "", what};
            case BoardRoute::AddPipe:
                if (!store_->Add(boardKey, target->name, score)) return {500, "the database failed", what};
                return {200, BoardText(boardKey), what};
            case BoardRoute::Pipe:
                return {200, BoardText(boardKey), what};
            case BoardRoute::PipeGet: {
                // A name that is not on the board gives 200 with an empty body, not 404.
                const auto entry = store_->Entry(boardKey, target->name);
                return {200, entry ? BoardRowText(*entry) + "\n" : "", what};
            }
        }
        return {500, "", what};
    }

    // The caller must hold storeMutex_; locking it here would deadlock, as std::mutex is not
    // recursive.
    std::string BoardText(const std::string& board) {
        std::string text;
        for (const BoardEntry& entry : store_->Board(board)) {
            text += BoardRowText(entry);
            text += '\n';
        }
        return text;
    }

    // Returns a copy so that the lock is released before the caller sleeps or builds its answer.
    ServicesData Data() {
        std::lock_guard lock(dataMutex_);
        return options_.data;
    }

    ServicesServerOptions options_;
    Log dbLog_;
    std::unique_ptr<LeaderboardStore> store_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Guards options_.data; the other options are not changed after construction.
    std::mutex dataMutex_;
    std::mutex storeMutex_;
    std::mutex logMutex_;
};

// The ServicesServer is only made once Open has succeeded, so its methods can count on a bound
// port and an open store.
std::unique_ptr<ServicesServer> ServicesServer::Start(ServicesServerOptions options, std::string& error) {
    auto impl = std::make_unique<Impl>(std::move(options));
    if (!impl->Open(error)) return nullptr;
    return std::unique_ptr<ServicesServer>(new ServicesServer(std::move(impl)));
}

ServicesServer::ServicesServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Stop joins the accept thread first; destroying a std::thread that is still joinable ends the
// program.
ServicesServer::~ServicesServer() { Stop(); }

void ServicesServer::Stop() { impl_->Stop(); }
int ServicesServer::Port() const { return impl_->port(); }
std::string ServicesServer::Address() const { return fmt::format("{}:{}", impl_->bind(), impl_->port()); }
std::string ServicesServer::Url(std::string_view path) const { return "http://" + Address() + std::string(path); }
std::optional<std::string> ServicesServer::AddBoard(BoardCodes board) { return impl_->AddBoard(std::move(board)); }
void ServicesServer::SetAnswers(const ServicesData& data) { impl_->SetAnswers(data); }

}  // namespace sundral::services
