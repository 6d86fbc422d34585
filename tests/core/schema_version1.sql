CREATE TABLE 房屋资料 (
  IDS INTEGER PRIMARY KEY AUTOINCREMENT,
  地址 TEXT COLLATE NOCASE,
  目前租户 TEXT COLLATE NOCASE,
  起租日期 DATETIME CHECK (起租日期 IS NULL OR (typeof(起租日期)='text' AND length(起租日期) IN (10,19) AND datetime(起租日期,'+0 days') = CASE length(起租日期) WHEN 10 THEN 起租日期 || ' 00:00:00' ELSE 起租日期 END)),
  结束日期 DATETIME CHECK (结束日期 IS NULL OR (typeof(结束日期)='text' AND length(结束日期) IN (10,19) AND datetime(结束日期,'+0 days') = CASE length(结束日期) WHEN 10 THEN 结束日期 || ' 00:00:00' ELSE 结束日期 END)),
  押金 INTEGER,
  备注 TEXT COLLATE NOCASE
);
CREATE TRIGGER 房屋资料_数值检查_INSERT AFTER INSERT ON 房屋资料
BEGIN
  SELECT RAISE(ABORT, '“押金”必须是整数') WHERE typeof(NEW.押金) NOT IN ('integer','null');
END;
CREATE TRIGGER 房屋资料_数值检查_UPDATE AFTER UPDATE ON 房屋资料
BEGIN
  SELECT RAISE(ABORT, '“押金”必须是整数') WHERE typeof(NEW.押金) NOT IN ('integer','null');
END;
CREATE TABLE 租户资料 (
  IDS INTEGER PRIMARY KEY AUTOINCREMENT,
  租户名称 TEXT COLLATE NOCASE,
  身份证号 TEXT COLLATE NOCASE,
  籍贯 TEXT COLLATE NOCASE,
  电话 TEXT COLLATE NOCASE,
  QQEmail TEXT COLLATE NOCASE,
  工作单位 TEXT COLLATE NOCASE,
  已租房号 TEXT COLLATE NOCASE,
  备注 TEXT COLLATE NOCASE
);
CREATE TABLE 单据明细 (
  IDS INTEGER PRIMARY KEY AUTOINCREMENT,
  单号 INTEGER,
  住址 TEXT COLLATE NOCASE,
  租户姓名 TEXT COLLATE NOCASE,
  身份证号 TEXT COLLATE NOCASE,
  租金日期 DATETIME CHECK (租金日期 IS NULL OR (typeof(租金日期)='text' AND length(租金日期) IN (10,19) AND datetime(租金日期,'+0 days') = CASE length(租金日期) WHEN 10 THEN 租金日期 || ' 00:00:00' ELSE 租金日期 END)),
  至租金日期 DATETIME CHECK (至租金日期 IS NULL OR (typeof(至租金日期)='text' AND length(至租金日期) IN (10,19) AND datetime(至租金日期,'+0 days') = CASE length(至租金日期) WHEN 10 THEN 至租金日期 || ' 00:00:00' ELSE 至租金日期 END)),
  添加日期 DATETIME CHECK (添加日期 IS NULL OR (typeof(添加日期)='text' AND length(添加日期) IN (10,19) AND datetime(添加日期,'+0 days') = CASE length(添加日期) WHEN 10 THEN 添加日期 || ' 00:00:00' ELSE 添加日期 END)),
  水费上月读数 REAL,
  水费本月读数 REAL,
  电费上月读数 REAL,
  电费本月读数 REAL,
  燃气上月读数 REAL,
  燃气本月读数 REAL,
  水费单价 REAL,
  电费单价 REAL,
  燃气单价 REAL,
  水费限制 INTEGER,
  电费限制 INTEGER,
  燃气限制 INTEGER,
  水费超出单价 REAL,
  电费超出单价 REAL,
  燃气超出单价 REAL,
  水费金额 REAL,
  电费金额 REAL,
  燃气金额 REAL,
  房租 REAL,
  卫生费 REAL,
  电视费 REAL,
  管理费 REAL,
  网费 REAL,
  其他费用 REAL,
  合计金额 REAL,
  合计大写 TEXT COLLATE NOCASE,
  SRNUM INTEGER,
  开票人 TEXT COLLATE NOCASE,
  收款人 TEXT COLLATE NOCASE,
  备注 TEXT COLLATE NOCASE,
  Prn_Count INTEGER
);
CREATE TRIGGER 单据明细_数值检查_INSERT AFTER INSERT ON 单据明细
BEGIN
  SELECT RAISE(ABORT, '“单号”必须是整数') WHERE typeof(NEW.单号) NOT IN ('integer','null');
  SELECT RAISE(ABORT, '“水费上月读数”必须是数字') WHERE typeof(NEW.水费上月读数) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“水费本月读数”必须是数字') WHERE typeof(NEW.水费本月读数) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“电费上月读数”必须是数字') WHERE typeof(NEW.电费上月读数) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“电费本月读数”必须是数字') WHERE typeof(NEW.电费本月读数) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“燃气上月读数”必须是数字') WHERE typeof(NEW.燃气上月读数) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“燃气本月读数”必须是数字') WHERE typeof(NEW.燃气本月读数) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“水费单价”必须是数字') WHERE typeof(NEW.水费单价) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“电费单价”必须是数字') WHERE typeof(NEW.电费单价) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“燃气单价”必须是数字') WHERE typeof(NEW.燃气单价) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“水费限制”必须是整数') WHERE typeof(NEW.水费限制) NOT IN ('integer','null');
  SELECT RAISE(ABORT, '“电费限制”必须是整数') WHERE typeof(NEW.电费限制) NOT IN ('integer','null');
  SELECT RAISE(ABORT, '“燃气限制”必须是整数') WHERE typeof(NEW.燃气限制) NOT IN ('integer','null');
  SELECT RAISE(ABORT, '“水费超出单价”必须是数字') WHERE typeof(NEW.水费超出单价) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“电费超出单价”必须是数字') WHERE typeof(NEW.电费超出单价) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“燃气超出单价”必须是数字') WHERE typeof(NEW.燃气超出单价) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“水费金额”必须是数字') WHERE typeof(NEW.水费金额) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“电费金额”必须是数字') WHERE typeof(NEW.电费金额) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“燃气金额”必须是数字') WHERE typeof(NEW.燃气金额) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“房租”必须是数字') WHERE typeof(NEW.房租) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“卫生费”必须是数字') WHERE typeof(NEW.卫生费) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“电视费”必须是数字') WHERE typeof(NEW.电视费) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“管理费”必须是数字') WHERE typeof(NEW.管理费) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“网费”必须是数字') WHERE typeof(NEW.网费) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“其他费用”必须是数字') WHERE typeof(NEW.其他费用) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“合计金额”必须是数字') WHERE typeof(NEW.合计金额) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“SRNUM”必须是整数') WHERE typeof(NEW.SRNUM) NOT IN ('integer','null');
  SELECT RAISE(ABORT, '“Prn_Count”必须是整数') WHERE typeof(NEW.Prn_Count) NOT IN ('integer','null');
END;
CREATE TRIGGER 单据明细_数值检查_UPDATE AFTER UPDATE ON 单据明细
BEGIN
  SELECT RAISE(ABORT, '“单号”必须是整数') WHERE typeof(NEW.单号) NOT IN ('integer','null');
  SELECT RAISE(ABORT, '“水费上月读数”必须是数字') WHERE typeof(NEW.水费上月读数) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“水费本月读数”必须是数字') WHERE typeof(NEW.水费本月读数) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“电费上月读数”必须是数字') WHERE typeof(NEW.电费上月读数) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“电费本月读数”必须是数字') WHERE typeof(NEW.电费本月读数) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“燃气上月读数”必须是数字') WHERE typeof(NEW.燃气上月读数) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“燃气本月读数”必须是数字') WHERE typeof(NEW.燃气本月读数) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“水费单价”必须是数字') WHERE typeof(NEW.水费单价) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“电费单价”必须是数字') WHERE typeof(NEW.电费单价) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“燃气单价”必须是数字') WHERE typeof(NEW.燃气单价) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“水费限制”必须是整数') WHERE typeof(NEW.水费限制) NOT IN ('integer','null');
  SELECT RAISE(ABORT, '“电费限制”必须是整数') WHERE typeof(NEW.电费限制) NOT IN ('integer','null');
  SELECT RAISE(ABORT, '“燃气限制”必须是整数') WHERE typeof(NEW.燃气限制) NOT IN ('integer','null');
  SELECT RAISE(ABORT, '“水费超出单价”必须是数字') WHERE typeof(NEW.水费超出单价) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“电费超出单价”必须是数字') WHERE typeof(NEW.电费超出单价) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“燃气超出单价”必须是数字') WHERE typeof(NEW.燃气超出单价) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“水费金额”必须是数字') WHERE typeof(NEW.水费金额) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“电费金额”必须是数字') WHERE typeof(NEW.电费金额) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“燃气金额”必须是数字') WHERE typeof(NEW.燃气金额) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“房租”必须是数字') WHERE typeof(NEW.房租) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“卫生费”必须是数字') WHERE typeof(NEW.卫生费) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“电视费”必须是数字') WHERE typeof(NEW.电视费) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“管理费”必须是数字') WHERE typeof(NEW.管理费) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“网费”必须是数字') WHERE typeof(NEW.网费) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“其他费用”必须是数字') WHERE typeof(NEW.其他费用) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“合计金额”必须是数字') WHERE typeof(NEW.合计金额) NOT IN ('integer','real','null');
  SELECT RAISE(ABORT, '“SRNUM”必须是整数') WHERE typeof(NEW.SRNUM) NOT IN ('integer','null');
  SELECT RAISE(ABORT, '“Prn_Count”必须是整数') WHERE typeof(NEW.Prn_Count) NOT IN ('integer','null');
END;
CREATE TABLE 收款人 (
  IDS INTEGER PRIMARY KEY AUTOINCREMENT,
  收款人 TEXT COLLATE NOCASE NOT NULL UNIQUE,
  PASS TEXT COLLATE NOCASE,
  QXII INTEGER,
  备注 TEXT COLLATE NOCASE
);
CREATE TRIGGER 收款人_数值检查_INSERT AFTER INSERT ON 收款人
BEGIN
  SELECT RAISE(ABORT, '“QXII”必须是整数') WHERE typeof(NEW.QXII) NOT IN ('integer','null');
END;
CREATE TRIGGER 收款人_数值检查_UPDATE AFTER UPDATE ON 收款人
BEGIN
  SELECT RAISE(ABORT, '“QXII”必须是整数') WHERE typeof(NEW.QXII) NOT IN ('integer','null');
END;
CREATE TABLE LOGS (
  Log_date DATETIME CHECK (Log_date IS NULL OR (typeof(Log_date)='text' AND length(Log_date) IN (10,19) AND datetime(Log_date,'+0 days') = CASE length(Log_date) WHEN 10 THEN Log_date || ' 00:00:00' ELSE Log_date END)),
  Log_username TEXT COLLATE NOCASE,
  Log_table TEXT COLLATE NOCASE,
  Log_msg TEXT COLLATE NOCASE,
  Log_type TEXT COLLATE NOCASE,
  Log_linkID TEXT COLLATE NOCASE
);
CREATE INDEX 单据明细_住址_单号 ON 单据明细 (住址, 单号);
CREATE INDEX 单据明细_住址_至租金日期 ON 单据明细 (住址, 至租金日期, 租金日期);
CREATE INDEX 单据明细_单号 ON 单据明细 (单号);
CREATE INDEX 单据明细_添加日期 ON 单据明细 (添加日期);
CREATE INDEX 单据明细_租金日期 ON 单据明细 (租金日期);
CREATE INDEX 租户资料_已租房号 ON 租户资料 (已租房号);
CREATE INDEX 房屋资料_地址 ON 房屋资料 (地址);
PRAGMA user_version = 1;
