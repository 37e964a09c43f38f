#include "tabs/SemanticTabSearch.h"

namespace brenlux {

// Site hosts are bare host names; a sub-domain is listed only where the kind of site lives there.
const QList<SiteCategory>& siteCategories()
{
    static const QList<SiteCategory> table {
        {"social media",
         {"social", "social media", "socials", "socialmedia", "social network", "social networks", "networking"},
         {"facebook.com", "instagram.com", "twitter.com", "x.com", "threads.net", "linkedin.com", "reddit.com",
          "tiktok.com", "pinterest.com", "tumblr.com", "snapchat.com", "mastodon.social", "bsky.app", "vk.com",
          "quora.com", "discord.com", "weibo.com", "messenger.com", "nextdoor.com", "flickr.com", "lemmy.world"},
         {"facebook", "instagram", "twitter", "linkedin", "reddit", "tiktok", "pinterest", "mastodon", "bluesky"}},
        {"development",
         {"development", "develop", "developer", "developers", "dev", "devs", "programming", "program", "coding",
          "code", "software", "engineering", "debugging", "api", "apis", "devops", "web development"},
         {"github.com", "gitlab.com", "bitbucket.org", "stackoverflow.com", "stackexchange.com", "npmjs.com",
          "pypi.org", "crates.io", "docs.rs", "pkg.go.dev", "go.dev", "rust-lang.org", "python.org", "nodejs.org",
          "developer.mozilla.org", "developer.apple.com", "developer.android.com", "developers.google.com",
          "learn.microsoft.com", "docs.python.org", "cppreference.com", "doc.qt.io", "kernel.org", "sourceforge.net",
          "codeberg.org", "gitea.com", "vercel.com", "netlify.com", "heroku.com", "console.aws.amazon.com",
          "cloud.google.com", "portal.azure.com", "digitalocean.com", "docker.com", "hub.docker.com",
          "kubernetes.io", "jenkins.io", "circleci.com", "travis-ci.com", "sentry.io", "codepen.io", "jsfiddle.net",
          "replit.com", "codesandbox.io", "leetcode.com", "hackerrank.com", "dev.to", "hashnode.com",
          "readthedocs.io", "debian.org"},
         {"pull request", "repository", "documentation", "api reference", "terminal", "github", "gitlab",
          "stack overflow", "python", "javascript", "typescript", "rust", "golang", "kotlin", "swift", "docker",
          "kubernetes"}},
        {"video",
         {"video", "videos", "watch", "watching", "movies", "movie", "films", "tv", "shows", "streaming", "stream"},
         {"youtube.com", "youtu.be", "netflix.com", "vimeo.com", "twitch.tv", "hulu.com", "disneyplus.com",
          "primevideo.com", "max.com", "dailymotion.com", "tv.apple.com", "peacocktv.com"},
         {"trailer", "youtube", "netflix", "twitch", "vimeo"}},
        {"music",
         {"music", "songs", "song", "listening", "podcasts", "podcast", "playlist"},
         {"spotify.com", "open.spotify.com", "music.youtube.com", "soundcloud.com", "bandcamp.com", "music.apple.com",
          "deezer.com", "tidal.com", "last.fm", "pandora.com"},
         {"playlist", "lyrics", "album", "spotify", "soundcloud"}},
        {"shopping",
         {"shopping", "shop", "buy", "buying", "store", "stores", "purchase", "deals", "orders"},
         {"amazon.com", "amazon.de", "amazon.co.uk", "ebay.com", "etsy.com", "walmart.com", "target.com",
          "bestbuy.com", "aliexpress.com", "temu.com", "ikea.com", "zalando.de", "shopify.com", "costco.com"},
         {"cart", "checkout", "order", "price", "shop", "buy"}},
        {"news",
         {"news", "headlines", "articles", "politics", "journalism"},
         {"news.google.com", "bbc.com", "bbc.co.uk", "cnn.com", "nytimes.com", "theguardian.com",
          "washingtonpost.com", "reuters.com", "apnews.com", "bloomberg.com", "wsj.com", "ft.com", "npr.org",
          "aljazeera.com", "spiegel.de", "lemonde.fr", "news.ycombinator.com", "theverge.com"},
         {"news", "breaking", "headlines"}},
        {"email and communication",
         {"email", "emails", "mail", "inbox", "messages", "messaging", "chat", "communication", "meetings", "calls"},
         {"mail.google.com", "outlook.live.com", "outlook.office.com", "mail.yahoo.com", "proton.me", "fastmail.com",
          "slack.com", "app.slack.com", "discord.com", "teams.microsoft.com", "zoom.us", "meet.google.com",
          "web.whatsapp.com"},
         {"inbox", "gmail", "outlook", "slack", "zoom", "whatsapp"}},
        {"design",
         {"design", "designs", "designing", "ui", "ux", "prototype", "prototyping", "inspiration", "illustration"},
         {"figma.com", "dribbble.com", "behance.net", "canva.com", "sketch.com", "framer.com", "adobe.com",
          "color.adobe.com", "coolors.co", "unsplash.com", "penpot.app", "miro.com"},
         {"mockup", "wireframe", "figma", "dribbble", "behance", "canva", "photoshop"}},
        {"AI",
         {"ai", "artificial intelligence", "chatbot", "chatbots", "llm", "assistant", "assistants", "gpt"},
         {"chatgpt.com", "chat.openai.com", "openai.com", "claude.ai", "anthropic.com", "gemini.google.com",
          "perplexity.ai", "copilot.microsoft.com", "huggingface.co", "mistral.ai", "poe.com", "chat.deepseek.com"},
         {"chatgpt", "claude", "gemini", "perplexity", "copilot", "hugging face"}},
        {"productivity and documents",
         {"productivity", "docs", "documents", "notes", "work", "spreadsheets", "planning", "tasks", "office"},
         {"docs.google.com", "sheets.google.com", "slides.google.com", "drive.google.com", "notion.so",
          "notion.site", "office.com", "onedrive.live.com", "dropbox.com", "evernote.com", "trello.com", "asana.com",
          "todoist.com", "airtable.com", "monday.com", "calendar.google.com", "clickup.com"},
         {"docs", "sheets", "spreadsheet", "document", "notion", "trello"}},
        {"learning",
         {"learning", "learn", "study", "studying", "courses", "course", "education", "school", "university",
          "research"},
         {"coursera.org", "udemy.com", "edx.org", "khanacademy.org", "duolingo.com", "wikipedia.org",
          "scholar.google.com", "arxiv.org", "brilliant.org", "codecademy.com", "skillshare.com", "quizlet.com"},
         {"course", "lecture", "tutorial", "lesson", "wikipedia"}},
        {"finance",
         {"finance", "money", "banking", "bank", "investing", "stocks", "crypto", "payments", "budget"},
         {"paypal.com", "finance.yahoo.com", "robinhood.com", "coinbase.com", "binance.com", "wise.com",
          "revolut.com", "chase.com", "bankofamerica.com", "fidelity.com", "vanguard.com", "stripe.com"},
         {"bank", "account", "invoice", "payment", "stocks", "crypto"}},
        {"travel",
         {"travel", "trip", "trips", "flights", "flight", "hotels", "hotel", "vacation", "maps", "directions"},
         {"booking.com", "airbnb.com", "expedia.com", "tripadvisor.com", "kayak.com", "skyscanner.net",
          "maps.google.com", "openstreetmap.org", "trainline.com", "hotels.com"},
         {"flight", "hotel", "booking", "map", "airbnb"}},
        {"sports",
         {"sports", "sport", "football", "soccer", "basketball", "tennis", "scores"},
         {"espn.com", "nba.com", "nfl.com", "fifa.com", "uefa.com", "skysports.com", "bleacherreport.com",
          "premierleague.com"},
         {"match", "score", "league", "football", "espn"}},
        {"games",
         {"games", "game", "gaming", "play"},
         {"store.steampowered.com", "steamcommunity.com", "epicgames.com", "chess.com", "lichess.org", "itch.io",
          "ign.com", "roblox.com", "gog.com"},
         {"chess", "game", "steam"}},
    };
    return table;
}

const QHash<QString, QSet<QString>>& siteCategoryNamesByHost()
{
    static const QHash<QString, QSet<QString>> map = [] {
        QHash<QString, QSet<QString>> names;
        for (const SiteCategory& category : siteCategories()) {
            for (const QString& host : category.sites) {
                names[host].insert(category.name);
            }
        }
        return names;
    }();
    return map;
}

} // namespace brenlux
