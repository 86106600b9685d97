#pragma once

#include "social/ISocialPlatform.h"

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

/// A game-services client that records every call as a line of text and keeps
/// the callbacks until the test answers them. Reports are answered at once when
/// `answerReportsAtOnce` is set.
class FakeSocialPlatform : public Varnel::Social::ISocialPlatform {
public:
    bool signedIn = false;
    bool answerReportsAtOnce = true;
    std::vector<std::string> calls;
    std::vector<SignInCallback> signIns;
    std::vector<std::function<void(const std::vector<Varnel::Social::AchievementRecord>&)>> loads;
    std::vector<ReportCallback> reports;

    bool IsAuthenticated() const override { return signedIn; }
    void Authenticate(SignInCallback callback) override {
        calls.push_back("sign in");
        signIns.push_back(std::move(callback));
    }
    void LoadAchievements(
        std::function<void(const std::vector<Varnel::Social::AchievementRecord>&)> callback) override {
        calls.push_back("load");
        loads.push_back(std::move(callback));
    }
    void ReportProgress(std::string_view id, double progress, ReportCallback callback) override {
        std::ostringstream line;
        line << "progress " << id << " " << progress;
        Report(line.str(), std::move(callback));
    }
    void ReportScore(std::int64_t score, std::string_view id, ReportCallback callback) override {
        Report("score " + std::string(id) + " " + std::to_string(score), std::move(callback));
    }
    void ShowAchievementsUI() override { calls.push_back("show achievements"); }
    void ShowLeaderboardUI() override { calls.push_back("show leaderboards"); }

    /// The client answers every pending sign-in: `signedInNow` is the flag it
    /// then reports, `claimed` what it passes to the callback.
    void AnswerSignIns(bool signedInNow, bool claimed, const std::string& message) {
        signedIn = signedInNow;
        auto now = std::move(signIns);
        signIns.clear();
        for (auto& callback : now)
            callback(claimed, message);
    }
    void AnswerLoads(const std::vector<Varnel::Social::AchievementRecord>& list) {
        auto now = std::move(loads);
        loads.clear();
        for (auto& callback : now)
            callback(list);
    }
    void AnswerReports(bool ok) {
        auto now = std::move(reports);
        reports.clear();
        for (auto& callback : now)
            callback(ok);
    }

private:
    void Report(std::string line, ReportCallback callback) {
        calls.push_back(std::move(line));
        if (answerReportsAtOnce) {
            callback(true);
        } else {
            reports.push_back(std::move(callback));
        }
    }
};
