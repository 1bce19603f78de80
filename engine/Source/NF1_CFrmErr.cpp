/*
 * Turns client network error codes into Japanese texts, either as fixed UTF-16 strings or as
 * std::string conversions kept for reuse. The code is the index into one table, and codes outside
 * its range share a single text.
 */
#include "NF1_CFrmErr.h"

#include <array>
#include <string>

#include "Bas_GNStr.h"
#include "Sys_CustomAssert.h"

namespace qvk {

namespace {

constexpr const char16_t* kFakeConnect = u"FakeConnectionMsCL出来なかった";
constexpr const char16_t* kFakeShutdown = u"FakeShoutdownMsCL出来なかった";
constexpr const char16_t* kUnknown = u"未対応のコード";

// The position is the error code, so the order has to follow the enum. Too many texts fail to
// compile, but too few leave null pointers at the end. Neighbouring literals without a comma form
// one entry.
constexpr std::array<const char16_t*, NETFRMCL1_ERR_END> kTexts = {
    u"NON",
    u"ルームのメンバーが定員オーバーである",
    u"ロビーのルームのクライアントとして接続しようとしたが、何回リトライしても失敗した",
    u"ロビーのルームのオーナーとしてバインドしようとしたが、何回リトライしても失敗した",
    u"StartGsCL出来なかった0",
    u"StartGsCL出来なかった1",
    u"StartGsCL出来なかった2",
    u"StartGsCL出来なかった3",
    u"StartGsCL出来なかった4",
    u"StartGsCL出来なかった5",
    u"StartGsCL出来なかった6",
    u"StartGsCL出来なかった7",
    u"StartGsCL出来なかった。アライブの初期化に失敗した。",
    u"ルームに入ろうとしたがオーナーがいなかった。しかも、クライアントがルームオーナになってはいけない設定で"
    u"ある",
    u"ルームに入ろうとしたが何らかの原因でルームに入れなかった",
    u"ルームに入ろうとしたがルームが作られていなかった。しかも、クライアントがルームオーナになってはいけない"
    u"設定である",
    u"ルームに入ろうとして、更にオーナーになろうとしたが、このメンバーはオーナーになれなかった",
    u"ルームに入ろうとして、サーバーから応答が帰って来なかった",
    u"ルームに入ろうとして、Bind関連でなんらかのエラーが起こった",
    u"ルームに入ろうとして、メッセンジャーエラーで失敗した",
    u"ルームに入ろうとして、ＧＳにアカウントＩＤが登録できなかった",
    u"EndGsCL()でエラー（メインサーバーダウンしていた）",
    u"EndGsCL()でエラー（リクエストがタイムアウトした）",
    u"EndGsCL()でエラー（なんらかのエラー）",
    u"サーバーと同期がとれない",
    u"応答がなかったので、ゲームサーバーが切断された",
    u"ＧＳと繋がっていない",
    u"ＧＳへのSendMessgeが失敗した",
    u"ゲームサーバーダウン又はゲームサーバーから強制切断された",
    u"StartMsCL出来なかった0",
    u"StartMsCL出来なかった1",
    u"StartMsCL出来なかった2",
    u"StartMsCL出来なかった3",
    u"StartMsCL出来なかった4",
    u"StartMsCL出来なかった5",
    u"ログインがダブった",
    u"アカウントが停止された（エラーでないく、サーバーサイドで故意に発行されるコマンド）",
    u"アカウントがメンテナンス中（アカウント管理ツールによってアカウントをメンテナンス中）",
    u"ＭＳと繋がっていない",
    u"ＭＳへのSendMessgeが失敗した",
    u"メインサーバーダウン又はメインサーバーから強制切断された",
    kFakeConnect,
    kFakeConnect,
    kFakeConnect,
    kFakeConnect,
    kFakeConnect,
    kFakeConnect,
    kFakeShutdown,
    kFakeShutdown,
    kFakeShutdown,
    kFakeShutdown,
};

}  // namespace

const char16_t* NGetFrmErrTextW(int eCode) {
  // The lower bound matters because the cast below would turn -1 into a huge index.
  if (eCode < NETFRMCL1_ERR_NON || eCode >= NETFRMCL1_ERR_END) {
    NASSERT_FAIL("未対応");
    return kUnknown;
  }
  return kTexts[static_cast<size_t>(eCode)];
}

const char* NGetFrmErrText(int eCode) {
  // One converted text per code and one for the unknown code; made on first use.
  static std::array<std::string, NETFRMCL1_ERR_END + 1> s_Texts;
  // Unknown codes share the extra slot at NETFRMCL1_ERR_END, which is why the array is one longer
  // than the table.
  const bool bKnown = eCode >= NETFRMCL1_ERR_NON && eCode < NETFRMCL1_ERR_END;
  std::string& text = s_Texts[static_cast<size_t>(bKnown ? eCode : int{NETFRMCL1_ERR_END})];
  // An empty string marks a text not yet converted. For unknown codes the assertion in
  // NGetFrmErrTextW therefore fires just for the conversion, not when the kept text is returned.
  if (text.empty()) text = NToString(NGetFrmErrTextW(eCode));
  // The pointer stays valid after the call: the array is static, and a filled text is not changed
  // again.
  return text.c_str();
}

}  // namespace qvk
