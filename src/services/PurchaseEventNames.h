#pragma once
// The names of the three purchase events of the analytics facade.
namespace Common::Analytics {

struct PurchaseEventNames {
    static constexpr const char* PurchaseClicked = "purchase_clicked";
    static constexpr const char* ShopIAPSuccess = "purchase_done";
    static constexpr const char* ShopIAPFailed = "purchase_failed";
};

}  // namespace Common::Analytics
