// The page's words: every text the page shows comes from the table the page writer puts into the
// page (page_words.json's msgids and their texts in the user's language, from the message
// catalogues), looked up by its msgid, the English text.
(function (exports) {
  'use strict';

  // say(msgid, values): the text of msgid in table with each {name} replaced by values[name], as
  // the catalogues write placeholders (a-z, 0-9 and "_"). A value is not searched again, so a
  // name holding "{name}" stays as it is. A msgid the table lacks shows as itself, filled in, and
  // is passed to missing.
  function sayer(table, missing = () => {}) {
    const texts = new Map(table && typeof table === 'object' ? Object.entries(table) : []);
    return (msgid, values = {}) => {
      let text = texts.get(msgid);
      if (typeof text !== 'string') {
        missing(msgid);
        text = msgid;
      }
      return text.replace(/\{([a-z0-9_]+)\}/g, (whole, name) =>
        (Object.prototype.hasOwnProperty.call(values, name) ? String(values[name]) : whole));
    };
  }

  exports.sayer = sayer;
})(typeof module === 'object' && module.exports ? module.exports : (globalThis.LqxWords = {}));
